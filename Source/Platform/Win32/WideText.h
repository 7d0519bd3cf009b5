// WideText: the layer's 16-bit text as the W functions take it.
#pragma once

namespace kivo::platform {

// wchar_t is 16 bits on Windows: the same units, under the system's type.
static_assert(sizeof(wchar_t) == sizeof(char16_t));
inline const wchar_t* AsWide(const char16_t* text) {
  return reinterpret_cast<const wchar_t*>(text);
}
inline wchar_t* AsWide(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }

}  // namespace kivo::platform

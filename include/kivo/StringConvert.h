// StringConvert: string objects to and from std::u16string and UTF-8 std::string.
#pragma once

#ifndef __cplusplus
#error "kivo/StringConvert.h is for C++; C uses kivo/Kivo.h"
#endif

#include <cstdint>
#include <string>
#include <string_view>

#include "kivo/HResult.h"
#include "kivo/IHost.h"
#include "kivo/IString.h"
#include "kivo/Ref.h"
#include "kivo/UnicodeText.h"

namespace kivo {

// The characters of a string object. 8-bit storage holds ISO-8859-1: each
// byte is its character code. A null object or one whose buffer cannot be
// read gives the empty text.
[[nodiscard]] inline std::u16string ToU16String(IString* text) {
  if (text == nullptr) return {};
  const void* buffer = nullptr;
  uint8_t isWide = 0;
  if (FAILED(text->GetBuffer(&buffer, &isWide)) || buffer == nullptr) return {};
  const uint32_t length = text->GetLength();
  if (isWide != 0) return {static_cast<const char16_t*>(buffer), length};
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  return {bytes, bytes + length};
}

[[nodiscard]] inline std::string ToUtf8(IString* text) { return ToUtf8(ToU16String(text)); }

// A new string object with the text up to its first NUL (string objects take
// NUL-terminated texts); the host's CreateWideString decides the rest.
[[nodiscard]] inline HRESULT NewString(IHost* host, std::u16string_view text, Ref<IString>* out) {
  if (host == nullptr || out == nullptr) return E_POINTER;
  const std::u16string terminated(text);
  return host->CreateWideString(terminated.c_str(), out->Put());
}

[[nodiscard]] inline HRESULT NewStringFromUtf8(IHost* host, std::string_view text,
                                               Ref<IString>* out) {
  return NewString(host, FromUtf8(text), out);
}

}  // namespace kivo

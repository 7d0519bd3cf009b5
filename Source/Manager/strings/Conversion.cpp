// CopyToWide and CopyToNarrow: a range of the string copied out to a caller's buffer.
#include "kivo/HResult.h"
#include "strings/ClampRange.h"
#include "strings/CopyChars.h"
#include "strings/StringObject.h"

namespace kivo {

namespace {

// A NUL follows the copy unless exactly the requested number of characters
// was copied (a caller filling a fixed field asks for its size).
[[nodiscard]] bool WantsTerminator(uint32_t requested, uint32_t copied) {
  return requested == IString::kToEnd ||
         static_cast<int32_t>(requested) > static_cast<int32_t>(copied);
}

}  // namespace

// Copies count characters from start (clamped) as 16-bit units; stores the
// clamped count in *copied when given. The destination holds count + 1 units.
HRESULT CStringObject::CopyToWide(char16_t* destination, uint32_t start, uint32_t count,
                                  uint32_t* copied) {
  if (destination == nullptr) return E_POINTER;
  const uint32_t requested = count;
  ClampRange(length, start, count);
  if (copied != nullptr) *copied = count;
  if (isWide) {
    CopyChars(destination, WideChars() + start, count);
  } else {
    CopyChars(destination, NarrowChars() + start, count);
  }
  if (WantsTerminator(requested, count)) destination[count] = 0;
  return S_OK;
}

// As CopyToWide, into bytes. A 16-bit character above 255 becomes
// *replacement (result S_FALSE); without a replacement the copy stops there
// with KIVO_E_CANNOT_NARROW, the part before it NUL-terminated and *copied
// counting the characters taken, the failing one included.
HRESULT CStringObject::CopyToNarrow(char* destination, uint32_t start, uint32_t count,
                                    uint32_t* copied, const char* replacement) {
  if (destination == nullptr) return E_POINTER;
  const uint32_t requested = count;
  ClampRange(length, start, count);
  bool replaced = false;
  if (isWide) {
    const char16_t* source = WideChars() + start;
    for (uint32_t i = 0; i < count; ++i) {
      if (source[i] < 256) {
        destination[i] = static_cast<char>(source[i]);
      } else if (replacement != nullptr) {
        destination[i] = *replacement;
        replaced = true;
      } else {
        destination[i] = 0;
        if (copied != nullptr) *copied = i + 1;
        return KIVO_E_CANNOT_NARROW;
      }
    }
  } else {
    CopyChars(destination, NarrowChars() + start, count);
  }
  if (copied != nullptr) *copied = count;
  if (WantsTerminator(requested, count)) destination[count] = 0;
  return replaced ? S_FALSE : S_OK;
}

}  // namespace kivo

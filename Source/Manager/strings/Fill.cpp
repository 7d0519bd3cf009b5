// Fill: the whole string set to a repeated pattern.
#include <cassert>
#include <string>

#include "kivo/HResult.h"
#include "strings/CopyChars.h"
#include "strings/OwnTextCopy.h"
#include "strings/StringObject.h"

namespace kivo {

namespace {

template <typename Storage>
void WriteRepeated(Storage* chars, uint32_t newLength, const char16_t* pattern, uint32_t p) {
  for (uint32_t written = 0; written < newLength;) {
    const uint32_t piece = newLength - written < p ? newLength - written : p;
    CopyChars(chars + written, pattern, piece);
    written += piece;
  }
  chars[newLength] = 0;
}

}  // namespace

// The string becomes `repeat` copies of the pattern, the pattern's length
// times repeat characters; with repeat kToEnd it keeps its length and is
// overwritten by the pattern again and again, the last copy cut short.
// A pattern holding a character above 255 makes 8-bit storage 16-bit.
//
// An empty pattern with repeat kToEnd on a non-empty string has nothing to
// write its characters from: E_INVALIDARG, the string unchanged. A result
// longer than IString::kMaxLength characters: E_OUTOFMEMORY, unchanged.
HRESULT CStringObject::Fill(const char16_t* pattern, uint32_t repeat) {
  if (pattern == nullptr) return E_POINTER;
  const size_t patternLength = std::char_traits<char16_t>::length(pattern);
  const uint64_t newLength = repeat == kToEnd ? length : uint64_t{patternLength} * repeat;
  if (newLength > kMaxLength) return E_OUTOFMEMORY;
  if (patternLength == 0 && newLength != 0) return E_INVALIDARG;
  const auto p = static_cast<uint32_t>(patternLength < newLength ? patternLength : newLength);

  const bool high = NeedsWide(pattern, static_cast<uint32_t>(patternLength));
  const void* source = pattern;
  OwnTextCopy aside;
  if (!aside.DetachFrom(*this, source, p, sizeof(char16_t))) return E_OUTOFMEMORY;
  if (const HRESULT reserved = Reserve(static_cast<uint32_t>(newLength), high); FAILED(reserved)) {
    return reserved;
  }
  // The new length comes first, so that widening converts only what the
  // fill keeps: a string longer than a widened one may be is still
  // filled. The reservation holds the result 16 bits wide, so Widen does
  // not allocate.
  length = static_cast<uint16_t>(newLength);
  if (!isWide && high) {
    [[maybe_unused]] const HRESULT widened = Widen();
    assert(SUCCEEDED(widened));
  }
  const auto* characters = static_cast<const char16_t*>(source);
  if (isWide) {
    WriteRepeated(WideChars(), length, characters, p);
  } else {
    WriteRepeated(NarrowChars(), length, characters, p);
  }
  return S_OK;
}

}  // namespace kivo

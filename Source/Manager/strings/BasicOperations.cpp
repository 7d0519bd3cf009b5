// The simple string operations: clear, clone, buffer access, characters, substrings.
#include "common/ReferenceHolder.h"
#include "common/RequiredPointers.h"
#include "kivo/HResult.h"
#include "strings/ClampRange.h"
#include "strings/StringFactory.h"
#include "strings/StringObject.h"
#include "strings/StringOwner.h"

namespace kivo {
namespace {

// Implements the basic CStringObject operations on text held in 8-bit or 16-bit units, with isWide
// choosing the access. Clone and Substring share CopyRange, which makes a new object through the
// owner's factory. LockBuffer turns the string into 16-bit units and hands out its buffer for
// direct writing; UnlockBuffer must follow, because it recounts the length from what was written.
constexpr uint32_t kNoMaximum = 0xFFFFFFFFu;

// A new object with `count` characters from `start` of `source`, in the
// narrowest width that holds them; stored in *out only on success.
HRESULT CopyRange(CStringObject& source, uint32_t start, uint32_t count, IString** out) {
  if (out == nullptr) return E_POINTER;
  CStringFactory& factory = *source.owner->stringFactory;
  // The count never exceeds the source's length: Clone passes that length and Substring clamps to
  // it.
  auto length = static_cast<uint16_t>(count);
  CStringObject* copy =
      source.isWide ? factory.CreateFromWide(source.WideChars() + start, length, source.owner)
                    : factory.CreateFromNarrow(source.NarrowChars() + start, length, source.owner);
  if (copy == nullptr) return E_OUTOFMEMORY;
  StoreOwned(out, static_cast<IString*>(copy));
  return S_OK;
}

}  // namespace

HRESULT CStringObject::Clear() {
  length = 0;
  if (isWide) {
    WideChars()[0] = u'\0';
  } else {
    NarrowChars()[0] = '\0';
  }
  // The string is already empty and terminated here, even if Compact then reports a failure.
  return Compact();
}

HRESULT CStringObject::Clone(IString** out) { return CopyRange(*this, 0, length, out); }

HRESULT CStringObject::Substring(uint32_t start, uint32_t count, IString** out) {
  // With length 5, start 3 and count 10 become 3 and 2; start 9 becomes 5 with count 0.
  ClampRange(length, start, count);
  return CopyRange(*this, start, count, out);
}

HRESULT CStringObject::GetBuffer(const void** text, uint8_t* isWideOut) {
  if (AnyNull(text, isWideOut)) return E_POINTER;
  *text = buffer;
  *isWideOut = isWide ? 0xFF : 0;
  return S_OK;
}

HRESULT CStringObject::LockBuffer(char16_t** lockedBuffer, uint32_t newLength) {
  if (lockedBuffer == nullptr) return E_POINTER;
  if (!isWide) {
    HRESULT result = Widen();
    if (FAILED(result)) return result;
  }
  if (newLength != kNoMaximum) {
    if (newLength < length) {
      WideChars()[newLength] = u'\0';
      length = static_cast<uint16_t>(newLength);
    } else if (newLength > length) {
      HRESULT result = Reserve(newLength, 1);
      if (FAILED(result)) return result;
      char16_t* chars = WideChars();
      // Growing from 3 to 6 clears units 3 to 6, the terminator included; `length` stays 3 until
      // UnlockBuffer recounts.
      for (uint32_t i = length; i <= newLength; ++i) chars[i] = u'\0';
    }
  }
  *lockedBuffer = WideChars();
  return S_OK;
}

// The caller may have written over every unit, so the scan for the end
// stops at the buffer's last unit.
HRESULT CStringObject::UnlockBuffer(uint32_t, uint32_t maxLength) {
  if (!isWide) return E_NOTIMPL;
  // The capacity is in bytes: 20 bytes are 10 units, so the terminator goes at index 9 at the
  // latest.
  uint32_t limit = capacity / 2u - 1u;
  if (maxLength < limit) limit = maxLength;
  char16_t* chars = WideChars();
  uint32_t end = 0;
  while (end < limit && chars[end] != u'\0') ++end;
  chars[end] = u'\0';
  length = static_cast<uint16_t>(end);
  return S_OK;
}

HRESULT CStringObject::SetChar(uint32_t index, uint32_t character) {
  if (index >= length) return E_INVALIDARG;
  auto unit = static_cast<char16_t>(character & 0xFFFFu);
  if (!isWide) {
    // An 8-bit string is widened only for a code it cannot hold: 0xE9 is stored as one byte, 0x100
    // widens the whole string first.
    if (unit <= 0xFF) {
      NarrowChars()[index] = static_cast<char>(unit);
      return S_OK;
    }
    HRESULT result = Widen();
    if (FAILED(result)) return result;
  }
  WideChars()[index] = unit;
  return S_OK;
}

uint32_t CStringObject::GetChar(uint32_t index) {
  if (index >= length) return 0;
  if (isWide) return WideChars()[index];
  // Without the cast, a signed char holding 0xE9 would be returned as 0xFFFFFFE9.
  return static_cast<uint8_t>(NarrowChars()[index]);
}

}  // namespace kivo

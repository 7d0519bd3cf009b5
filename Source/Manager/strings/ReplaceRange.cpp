// ReplaceRange: one splice per storage width, after the room for it is secured.
#include "strings/ReplaceRange.h"

#include <cassert>
#include <cstring>

#include "kivo/HResult.h"
#include "strings/CopyChars.h"
#include "strings/OwnTextCopy.h"
#include "strings/StringObject.h"

namespace kivo {

namespace {

// Moves the tail behind the replaced range to its new place in one pass,
// stores the new NUL and copies the new characters in. The block must
// already hold the new length.
template <typename Storage, typename Source>
void Splice(CStringObject& object, uint32_t position, uint32_t count, const Source* source,
            uint32_t number) {
  auto* chars = static_cast<Storage*>(object.buffer);
  const uint32_t tail = object.length - position - count;
  const uint32_t newLength = object.length - count + number;
  if (tail != 0 && number != count) {
    std::memmove(chars + position + number, chars + position + count, tail * sizeof(Storage));
  }
  chars[newLength] = 0;
  object.length = static_cast<uint16_t>(newLength);
  CopyChars(chars + position, source, number);
}

template <typename Storage>
HRESULT ReplaceIn(CStringObject& object, uint32_t position, uint32_t count, const void* chars,
                  uint32_t number, bool wideChars) {
  assert(object.isWide == (sizeof(Storage) == 2));
  if (number > count) {
    const uint32_t newLength = object.length - count + number;
    if (newLength > IString::kMaxLength || !object.MakeRoom(newLength)) return E_OUTOFMEMORY;
  }
  if (wideChars) {
    Splice<Storage>(object, position, count, static_cast<const char16_t*>(chars), number);
  } else {
    Splice<Storage>(object, position, count, static_cast<const char*>(chars), number);
  }
  return S_OK;
}

// 16-bit units appended to 8-bit storage, narrowed in the same pass that
// tells whether one is above 255. They land from the NUL on, so the string
// changes only when all of them fit 8 bits; otherwise the NUL is put back
// and the answer is S_FALSE.
HRESULT AppendNarrowed(CStringObject& object, const char16_t* units, uint32_t number) {
  const uint32_t newLength = object.length + number;
  if (newLength > IString::kMaxLength || !object.MakeRoom(newLength)) return E_OUTOFMEMORY;
  char* end = object.NarrowChars() + object.length;
  char16_t seen = 0;
  for (uint32_t i = 0; i < number; ++i) {
    seen |= units[i];
    end[i] = static_cast<char>(units[i]);
  }
  if (seen > 0xFF) {
    end[0] = '\0';
    return S_FALSE;
  }
  end[number] = '\0';
  object.length = static_cast<uint16_t>(newLength);
  return S_OK;
}

}  // namespace

HRESULT ReplaceRange(CStringObject& object, uint32_t position, uint32_t count, const void* chars,
                     uint32_t start, uint32_t number, bool wideChars) {
  assert(position + count <= object.length);
  assert(number == 0 || chars != nullptr);
  // Checked here so that the arithmetic below stays within 32 bits.
  if (number > count && number - count > IString::kMaxLength) return E_OUTOFMEMORY;

  const uint32_t width = wideChars ? 2 : 1;
  OwnTextCopy aside;
  const void* selected =
      number == 0 ? nullptr : static_cast<const char*>(chars) + size_t{start} * width;
  if (!aside.DetachFrom(object, selected, number, width)) return E_OUTOFMEMORY;

  if (object.isWide) {
    return ReplaceIn<char16_t>(object, position, count, selected, number, wideChars);
  }
  if (wideChars && position == object.length) {
    const HRESULT appended = AppendNarrowed(object, static_cast<const char16_t*>(selected), number);
    if (appended != S_FALSE) return appended;
  }
  if (wideChars && CStringObject::NeedsWide(static_cast<const char16_t*>(selected), number)) {
    const uint32_t newLength = object.length - count + number;
    if (const HRESULT reserved = object.Reserve(newLength, 1); FAILED(reserved)) return reserved;
    if (const HRESULT widened = object.Widen(); FAILED(widened)) return widened;
    return ReplaceIn<char16_t>(object, position, count, selected, number, wideChars);
  }
  return ReplaceIn<char>(object, position, count, selected, number, wideChars);
}

}  // namespace kivo

// ReplaceRange: the one edit behind assign, prepend, append, insert, remove and replace.
#pragma once

#include <cstdint>

#include "kivo/Types.h"

namespace kivo {

class CStringObject;

// Replaces the `count` characters at `position` (a range already clamped to
// the string) by `number` characters of `chars` from `start`, 16-bit units
// when `wideChars`, else bytes. 8-bit storage that receives a character
// above 255 becomes 16-bit storage as a whole.
//
// All or nothing: growth (and the room for widening) is reserved before a
// character moves, and characters inside the object's own block are read
// from a copy. Returns S_OK, or E_OUTOFMEMORY with the string unchanged
// (also when the result would exceed IString::kMaxLength characters).
[[nodiscard]] HRESULT ReplaceRange(CStringObject& object, uint32_t position, uint32_t count,
                                   const void* chars, uint32_t start, uint32_t number,
                                   bool wideChars);

}  // namespace kivo

// Text field writers of Format: one character (c, C) or a text (s, S, z), padded.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "strings/FormatArguments.h"
#include "strings/NumberText.h"

namespace kivo {

// Copies `count` characters to the cursor and advances it: 8-bit into
// 16-bit zero-extends (0xE9 becomes 0x00E9), 16-bit into 8-bit keeps the
// low 8 bits.
template <OutputChar Char, OutputChar Source>
inline void CopyChars(Char*& cursor, const Source* chars, size_t count) {
  if constexpr (std::is_same_v<Char, Source>) {
    if (count != 0) std::memcpy(cursor, chars, count * sizeof(Char));
    cursor += count;
  } else if constexpr (std::is_same_v<Char, char16_t>) {
    for (size_t i = 0; i < count; ++i)
      *cursor++ = static_cast<char16_t>(static_cast<unsigned char>(chars[i]));
  } else {
    for (size_t i = 0; i < count; ++i) *cursor++ = static_cast<char>(chars[i]);
  }
}

// c and C: max(width, 1) characters; 8-bit output keeps the code's low 8 bits.
template <OutputChar Char>
inline void WriteChar(Char*& cursor, char16_t code, uint8_t rightAlign, uint8_t width,
                      char16_t padChar) {
  CFieldPad<Char> pad(cursor, rightAlign, width, 1, padChar);
  *cursor++ = static_cast<Char>(code);
}

// s, S and z: max(width, length) characters; the text is never cut.
template <OutputChar Char>
inline void WriteText(Char*& cursor, const TextView& text, uint8_t rightAlign, uint8_t width,
                      char16_t padChar) {
  assert(text.length <= 0xFFFF && "a text this long cannot be part of a string");
  CFieldPad<Char> pad(cursor, rightAlign, width, static_cast<uint16_t>(text.length), padChar);
  if (text.wide) {
    CopyChars(cursor, static_cast<const char16_t*>(text.chars), text.length);
  } else {
    CopyChars(cursor, static_cast<const char*>(text.chars), text.length);
  }
}

}  // namespace kivo

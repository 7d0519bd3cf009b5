// Text field writers of Format: one character (c, C) or a text (s, S, z), padded.
#pragma once

#include <cassert>
#include <cstdint>

#include "strings/CopyChars.h"
#include "strings/NumberText.h"
#include "strings/TextView.h"

namespace kivo {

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
    cursor = CopyChars(cursor, static_cast<const char16_t*>(text.chars), text.length);
  } else {
    cursor = CopyChars(cursor, static_cast<const char*>(text.chars), text.length);
  }
}

}  // namespace kivo

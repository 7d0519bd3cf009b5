// Number-to-text conversion: digit counters and the padded field writers of Format.
#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>

namespace kivo {

// The two output widths. 8-bit output stores the low 8 bits of each character.
template <typename Char>
concept OutputChar = std::same_as<Char, char> || std::same_as<Char, char16_t>;

namespace number_text {

inline constexpr uint32_t kPowersOf10[] = {1,      10,      100,      1000,      10000,
                                           100000, 1000000, 10000000, 100000000, 1000000000};

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline constexpr char kLowerDigits[] = "0123456789abcdef";
inline constexpr char kUpperDigits[] = "0123456789ABCDEF";

// Writes the decimal digits of `value` backwards so that the last one lands
// just before `end`; the caller has counted them.
template <OutputChar Char>
inline void WriteDecimalBackwards(Char* end, uint32_t value) {
  while (value >= 100) {
    const char* pair = kDigitPairs + size_t{value % 100} * 2;
    value /= 100;
    *--end = static_cast<Char>(pair[1]);
    *--end = static_cast<Char>(pair[0]);
  }
  if (value >= 10) {
    const char* pair = kDigitPairs + size_t{value} * 2;
    *--end = static_cast<Char>(pair[1]);
    *--end = static_cast<Char>(pair[0]);
  } else {
    *--end = static_cast<Char>('0' + value);
  }
}

// The same for a power-of-two base of `bitsPerDigit` bits (3: octal, 4: hex).
template <OutputChar Char>
inline void WriteBinaryBackwards(Char* end, uint32_t value, unsigned bitsPerDigit,
                                 const char* digits) {
  const uint32_t mask = (1u << bitsPerDigit) - 1;
  do {
    *--end = static_cast<Char>(digits[value & mask]);
    value >>= bitsPerDigit;
  } while (value != 0);
}

}  // namespace number_text

// Decimal digits of `value`; at least 1.
[[nodiscard]] constexpr uint16_t CountUnsignedDigits(uint32_t value) {
  // bit_width * log10(2) is the digit count or one more; the table settles it.
  const uint32_t guess = (static_cast<uint32_t>(std::bit_width(value | 1)) * 1233) >> 12;
  return static_cast<uint16_t>(guess + 1 - ((value | 1) < number_text::kPowersOf10[guess] ? 1 : 0));
}

// Decimal digits of the magnitude, plus 1 for the '-' of a negative value.
[[nodiscard]] constexpr uint16_t CountSignedDigits(int32_t value) {
  if (value >= 0) return CountUnsignedDigits(static_cast<uint32_t>(value));
  return static_cast<uint16_t>(1 + CountUnsignedDigits(0u - static_cast<uint32_t>(value)));
}

[[nodiscard]] constexpr uint16_t CountOctalDigits(uint32_t value) {
  return static_cast<uint16_t>((std::bit_width(value | 1) + 2) / 3);
}

[[nodiscard]] constexpr uint16_t CountHexDigits(uint32_t value) {
  return static_cast<uint16_t>((std::bit_width(value | 1) + 3) / 4);
}

// Writes `count` copies of padChar at the cursor and advances it.
template <OutputChar Char>
inline void WritePadding(Char*& cursor, uint32_t count, char16_t padChar) {
  cursor = std::fill_n(cursor, count, static_cast<Char>(padChar));
}

// Brackets the content of one field: the pad characters go before the
// content when right-aligned (on creation), after it otherwise (on
// destruction). The caller writes exactly contentLength characters in
// between; content longer than the width is never cut.
template <OutputChar Char>
class CFieldPad {
 public:
  CFieldPad(Char*& cursor, uint8_t rightAlign, uint8_t width, uint16_t contentLength,
            char16_t padChar)
      : cursor_(&cursor),
        rightAlign_(rightAlign),
        padChar_(padChar),
        padCount_(width > contentLength ? static_cast<uint16_t>(width - contentLength) : 0) {
    if (rightAlign_) WritePadding(*cursor_, padCount_, padChar_);
#ifndef NDEBUG
    contentEnd_ = *cursor_ + contentLength;
#endif
  }
  ~CFieldPad() {
    assert(*cursor_ == contentEnd_ && "field content differs from its counted length");
    if (!rightAlign_) WritePadding(*cursor_, padCount_, padChar_);
  }
  CFieldPad(const CFieldPad&) = delete;
  CFieldPad& operator=(const CFieldPad&) = delete;

 private:
  Char** cursor_;
  uint8_t rightAlign_;
  char16_t padChar_;
  uint16_t padCount_;
#ifndef NDEBUG
  Char* contentEnd_;
#endif
};

namespace number_text {

// A number field: `length` characters written backwards by `write`, which
// receives the end of the content, inside the field's padding.
template <OutputChar Char, typename WriteBackwards>
inline void WriteNumberField(Char*& cursor, uint16_t length, uint8_t rightAlign, uint8_t width,
                             char16_t padChar, WriteBackwards write) {
  CFieldPad<Char> pad(cursor, rightAlign, width, length, padChar);
  cursor += length;
  write(cursor);
}

}  // namespace number_text

// The number writers emit max(width, the conversion's counter) characters
// at the cursor and leave it after them. The buffer is the caller's to size.

// d: '-' then the magnitude; zero padding goes before the '-' ("00-42").
template <OutputChar Char>
inline void WriteSigned(Char*& cursor, int32_t value, uint8_t rightAlign, uint8_t width,
                        char16_t padChar) {
  const uint16_t length = CountSignedDigits(value);
  number_text::WriteNumberField(cursor, length, rightAlign, width, padChar, [&](Char* end) {
    const auto bits = static_cast<uint32_t>(value);
    number_text::WriteDecimalBackwards(end, value < 0 ? 0u - bits : bits);
    if (value < 0) end[-length] = static_cast<Char>('-');
  });
}

// u
template <OutputChar Char>
inline void WriteUnsigned(Char*& cursor, uint32_t value, uint8_t rightAlign, uint8_t width,
                          char16_t padChar) {
  number_text::WriteNumberField(cursor, CountUnsignedDigits(value), rightAlign, width, padChar,
                                [&](Char* end) { number_text::WriteDecimalBackwards(end, value); });
}

// o, without a leading '0'.
template <OutputChar Char>
inline void WriteOctal(Char*& cursor, uint32_t value, uint8_t rightAlign, uint8_t width,
                       char16_t padChar) {
  number_text::WriteNumberField(
      cursor, CountOctalDigits(value), rightAlign, width, padChar, [&](Char* end) {
        number_text::WriteBinaryBackwards(end, value, 3, number_text::kLowerDigits);
      });
}

// x (lower case) and X (upper case), without a "0x".
template <OutputChar Char>
inline void WriteHex(Char*& cursor, uint32_t value, uint8_t rightAlign, uint8_t width,
                     char16_t padChar, bool upperCase) {
  const char* digits = upperCase ? number_text::kUpperDigits : number_text::kLowerDigits;
  number_text::WriteNumberField(
      cursor, CountHexDigits(value), rightAlign, width, padChar,
      [&](Char* end) { number_text::WriteBinaryBackwards(end, value, 4, digits); });
}

}  // namespace kivo

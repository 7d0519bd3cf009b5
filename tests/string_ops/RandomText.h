// Seeded random texts over small alphabets, so that partial matches and ties are common.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace kivo::test {

// Alphabets: letters of both cases, 8-bit codes above 0x7F (where signed
// bytes go wrong), and 16-bit codes sharing a low or high byte with them.
inline const std::u16string kNarrowAlphabet = u"aAb\u00E9\u00C9\u00FF\u009F\u0080 ";
inline const std::u16string kWideAlphabet = u"aAb\u00E9\u0101\u0161\u6100\u263A\u0178 ";

inline std::u16string RandomText(std::mt19937& random, size_t length,
                                 const std::u16string& alphabet) {
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::u16string text;
  for (size_t i = 0; i < length; ++i) text += alphabet[pick(random)];
  return text;
}

inline bool FitsNarrow(const std::u16string& text) {
  for (char16_t c : text) {
    if (c > 0xFF) return false;
  }
  return true;
}

// The 8-bit form of a text whose characters are all below 256.
inline std::string ToNarrow(const std::u16string& text) {
  std::string narrow;
  for (char16_t c : text) narrow += static_cast<char>(c);
  return narrow;
}

}  // namespace kivo::test

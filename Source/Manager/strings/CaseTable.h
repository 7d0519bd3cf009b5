// CaseTable: the upper- and lower-case mapping of single character codes.
#pragma once

#include <array>
#include <cstdint>

namespace kivo {

// Codes from kCaseMappedEnd up are never changed by case mapping.
inline constexpr uint32_t kCaseMappedEnd = 0x193;

// The mapping of one code. Besides the Latin-1 letters, 0x8A/0x9A,
// 0x8C/0x9C, 0x8E/0x9E and 0x9F/0xFF are letter pairs, and a few pairs of
// the 16-bit range 0x100 to 0x192 are mapped. Every code below 256 maps to a
// code below 256, so case mapping never changes a string's storage width.
[[nodiscard]] constexpr char16_t MapCase(char16_t c, bool upper) {
  const auto add = [](char16_t code, int delta) { return static_cast<char16_t>(code + delta); };
  if (upper) {
    if ((c >= 0x61 && c <= 0x7A) || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return add(c, -0x20);
    if (c == 0x9A || c == 0x9C || c == 0x9E) return add(c, -0x10);
    if (c == 0xFF) return 0x9F;
    if (c >= 0x100 && c <= 0x177) return static_cast<char16_t>(c & ~1u);
    if (c >= 0x179 && c <= 0x17E) return static_cast<char16_t>(((c - 1u) & ~1u) + 1u);
    if (c == 0x192) return 0x191;
    return c;
  }
  if ((c >= 0x41 && c <= 0x5A) || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return add(c, 0x20);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return add(c, 0x10);
  if (c == 0x9F || c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x177) return static_cast<char16_t>(c | 1u);
  if (c >= 0x179 && c <= 0x17E) return static_cast<char16_t>((c + 1u) & ~1u);
  if (c == 0x191) return 0x192;
  return c;
}

// One direction of the mapping as a lookup table over the codes that can change.
struct CaseTable {
  std::array<uint8_t, 256> narrow;            // 8-bit storage: one byte lookup per character
  std::array<char16_t, kCaseMappedEnd> wide;  // 16-bit storage, codes below kCaseMappedEnd

  [[nodiscard]] constexpr char16_t Map(char16_t c) const {
    return c < kCaseMappedEnd ? wide[c] : c;
  }
};

[[nodiscard]] constexpr CaseTable MakeCaseTable(bool upper) {
  CaseTable table{};
  for (uint32_t c = 0; c < kCaseMappedEnd; ++c) {
    table.wide[c] = MapCase(static_cast<char16_t>(c), upper);
    if (c < 256) table.narrow[c] = static_cast<uint8_t>(table.wide[c]);
  }
  return table;
}

inline constexpr CaseTable kUpperCase = MakeCaseTable(true);
inline constexpr CaseTable kLowerCase = MakeCaseTable(false);

}  // namespace kivo

// GuidText: GUIDs to and from their text "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
#pragma once

#ifndef __cplusplus
#error "kivo/GuidText.h is for C++; C uses kivo/Kivo.h"
#endif

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kivo/Types.h"

namespace kivo {

namespace guid_text {

inline constexpr size_t kBareLength = 36;    // without braces
inline constexpr size_t kBracedLength = 38;  // the registry's form
// Where each of the 16 bytes' two digits start in the bare text.
// Where the bare text has its hyphens.
inline constexpr std::array<size_t, 4> kHyphenOffsets = {8, 13, 18, 23};
inline constexpr std::array<uint8_t, 16> kDigitOffsets = {0,  2,  4,  6,  9,  11, 14, 16,
                                                          19, 21, 24, 26, 28, 30, 32, 34};

template <class Char>
constexpr int HexValue(Char c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

}  // namespace guid_text

// Parses the 36-digit form, with or without its braces. Anything else
// (wrong length, a missing hyphen, a non-hex digit, one brace) gives nullopt.
template <class Char>
[[nodiscard]] constexpr std::optional<GUID> ParseGuid(std::basic_string_view<Char> text) {
  using namespace guid_text;
  if (text.size() == kBracedLength) {
    if (text.front() != '{' || text.back() != '}') return std::nullopt;
    text = text.substr(1, kBareLength);
  }
  if (text.size() != kBareLength) return std::nullopt;
  for (size_t hyphen : kHyphenOffsets) {
    if (text[hyphen] != '-') return std::nullopt;
  }
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < bytes.size(); ++i) {
    int high = HexValue(text[kDigitOffsets[i]]);
    int low = HexValue(text[kDigitOffsets[i] + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<uint8_t>(high * 16 + low);
  }
  // The text reads the first three fields as numbers, most significant first.
  GUID guid{};
  guid.Data1 = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
               bytes[3];
  guid.Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
  guid.Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
  for (size_t i = 0; i < 8; ++i) guid.Data4[i] = bytes[8 + i];
  return guid;
}
[[nodiscard]] constexpr std::optional<GUID> ParseGuid(std::string_view text) {
  return ParseGuid<char>(text);
}
[[nodiscard]] constexpr std::optional<GUID> ParseGuid(std::u16string_view text) {
  return ParseGuid<char16_t>(text);
}

// The braced text with upper-case digits, as the registry stores it.
template <class Char>
[[nodiscard]] constexpr std::array<Char, guid_text::kBracedLength> FormatGuidChars(
    const GUID& guid) {
  using namespace guid_text;
  constexpr char kDigits[] = "0123456789ABCDEF";
  const std::array<uint8_t, 16> bytes = {static_cast<uint8_t>(guid.Data1 >> 24),
                                         static_cast<uint8_t>(guid.Data1 >> 16),
                                         static_cast<uint8_t>(guid.Data1 >> 8),
                                         static_cast<uint8_t>(guid.Data1),
                                         static_cast<uint8_t>(guid.Data2 >> 8),
                                         static_cast<uint8_t>(guid.Data2),
                                         static_cast<uint8_t>(guid.Data3 >> 8),
                                         static_cast<uint8_t>(guid.Data3),
                                         guid.Data4[0],
                                         guid.Data4[1],
                                         guid.Data4[2],
                                         guid.Data4[3],
                                         guid.Data4[4],
                                         guid.Data4[5],
                                         guid.Data4[6],
                                         guid.Data4[7]};
  std::array<Char, kBracedLength> text{};
  text.front() = '{';
  text.back() = '}';
  for (size_t hyphen : kHyphenOffsets) text[1 + hyphen] = '-';
  for (size_t i = 0; i < bytes.size(); ++i) {
    text[1 + kDigitOffsets[i]] = static_cast<Char>(kDigits[bytes[i] >> 4]);
    text[2 + kDigitOffsets[i]] = static_cast<Char>(kDigits[bytes[i] & 0xF]);
  }
  return text;
}

[[nodiscard]] inline std::string GuidToString(const GUID& guid) {
  const auto text = FormatGuidChars<char>(guid);
  return {text.begin(), text.end()};
}
[[nodiscard]] inline std::u16string GuidToU16String(const GUID& guid) {
  const auto text = FormatGuidChars<char16_t>(guid);
  return {text.begin(), text.end()};
}

namespace guid_text {

// Never defined and not constexpr: reaching it stops the compilation, and
// the compiler's message names it.
void MalformedGuidLiteral();

}  // namespace guid_text

// A GUID constant from its text: kivo::Guid("{C14103B2-47CD-4EBD-8D79-E0B3F95C528B}").
// A malformed text does not compile.
consteval GUID Guid(std::string_view text) {
  const std::optional<GUID> guid = ParseGuid(text);
  if (!guid) guid_text::MalformedGuidLiteral();
  return *guid;
}

namespace literals {

// "{C14103B2-47CD-4EBD-8D79-E0B3F95C528B}"_guid, the same as kivo::Guid.
consteval GUID operator""_guid(const char* text, size_t length) {
  return Guid(std::string_view(text, length));
}

}  // namespace literals

}  // namespace kivo

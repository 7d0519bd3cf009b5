// RegFileText: quoting names and text, and the data part of a value line.
#include <cassert>
#include <cstdio>
#include <string>

#include "Platform/TextConversion.h"
#include "Tooling/RegFile.h"

namespace kivo::platform {
namespace {

// Hex data wraps before this column, with ",\" and a two-space indent.
constexpr size_t kHexLineWidth = 78;

// Text stored as REG_SZ with its one terminator, and nothing that quotes
// cannot carry.
bool IsPlainText(const std::vector<uint8_t>& data, std::u16string* text) {
  // At least one whole unit is needed for back() below, and an odd byte would be lost in quotes.
  if (data.size() < 2 || data.size() % 2 != 0) return false;
  *text = RegDataUnits(data);
  // Just one NUL is taken off. Text stored with two keeps one, which FitsRegText refuses, so it is
  // written as hex and loses nothing.
  if (text->back() != 0) return false;
  text->pop_back();
  return FitsRegText(*text);
}

}  // namespace

std::u16string RegDataUnits(const std::vector<uint8_t>& data) {
  std::u16string units(data.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  }
  return units;
}

uint32_t RegDataDword(const std::vector<uint8_t>& data) {
  assert(data.size() == 4);
  // The top byte is widened first, as shifting an int by 24 could reach its sign bit.
  return data[0] | data[1] << 8 | data[2] << 16 | uint32_t{data[3]} << 24;
}

bool FitsRegText(std::u16string_view text) {
  for (char16_t c : text) {
    if (c == 0 || c == u'\n' || c == u'\r') return false;
  }
  // An unpaired surrogate does not survive the way to UTF-8 and back, so the texts differ.
  return Utf8ToUtf16(Utf16ToUtf8(text)) == text;
}

std::string QuoteRegText(std::u16string_view text) {
  std::string quoted = "\"";
  for (char c : Utf16ToUtf8(text)) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string FormatRegValueData(uint32_t type, const std::vector<uint8_t>& data,
                               size_t prefixLength) {
  std::u16string text;
  if (type == REG_SZ && IsPlainText(data, &text)) return QuoteRegText(text);
  char piece[32];
  // A REG_DWORD of another size falls through to hex, which keeps its bytes as they are.
  if (type == REG_DWORD && data.size() == 4) {
    std::snprintf(piece, sizeof piece, "dword:%08x", RegDataDword(data));
    return piece;
  }
  if (type == REG_BINARY) {
    std::snprintf(piece, sizeof piece, "hex:");
  } else {
    std::snprintf(piece, sizeof piece, "hex(%x):", type);
  }
  std::string out = piece;
  size_t column = prefixLength + out.size();
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(piece, sizeof piece, i + 1 < data.size() ? "%02x," : "%02x", data[i]);
    std::string_view item = piece;
    // The first byte stays on the first line however long the name is. A continued line starts at
    // column 2 and takes 25 bytes of three characters, up to 77; one more would pass 78.
    if (i > 0 && column + item.size() > kHexLineWidth) {
      out += "\\\n  ";
      column = 2;
    }
    out += item;
    column += item.size();
  }
  return out;
}

}  // namespace kivo::platform

// GuidText: registry text from kivo/GuidText.h's formatter, and the hand-written scan.
#include "registry/GuidText.h"

#include <algorithm>

#include "kivo/GuidText.h"

namespace kivo {
namespace {

using guid_text::HexValue;

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The unsigned base-16 number at `*position`, read as strtoul reads it:
// leading white space, a sign, "0x" only when a digit follows, digits
// (kept modulo 2^32, a minus negating). False, with nothing consumed, when
// no digit is there.
bool ScanHex(std::u16string_view text, size_t* position, uint32_t* value) {
  size_t at = *position;
  while (at < text.size() && IsSpace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
  if (at + 2 < text.size() && text[at] == u'0' && (text[at + 1] == u'x' || text[at + 1] == u'X') &&
      HexValue(text[at + 2]) >= 0) {
    at += 2;
  }
  if (at >= text.size() || HexValue(text[at]) < 0) return false;
  uint32_t number = 0;
  for (; at < text.size() && HexValue(text[at]) >= 0; ++at) {
    number = (number << 4) | static_cast<uint32_t>(HexValue(text[at]));
  }
  *value = negative ? 0u - number : number;
  *position = at;
  return true;
}

// "%lx-%hx-%hx" into the first three fields; stops where the scan fails.
void ScanLeadingFields(std::u16string_view text, GUID* destination) {
  size_t at = 0;
  uint32_t value = 0;
  if (!ScanHex(text, &at, &value)) return;
  destination->Data1 = value;
  if (at >= text.size() || text[at++] != u'-' || !ScanHex(text, &at, &value)) return;
  destination->Data2 = static_cast<uint16_t>(value);
  if (at >= text.size() || text[at++] != u'-' || !ScanHex(text, &at, &value)) return;
  destination->Data3 = static_cast<uint16_t>(value);
}

}  // namespace

GuidText GuidToText(const GUID& id) {
  const auto chars = FormatGuidChars<char16_t>(id);
  static_assert(chars.size() == GuidText::kLength);
  GuidText result;
  std::copy(chars.begin(), chars.end(), result.text);
  result.text[GuidText::kLength] = u'\0';
  return result;
}

uint32_t ParseGuidText(std::u16string_view text, GUID* destination) {
  constexpr size_t kMinimumLength = 36;
  constexpr size_t kLastFieldStart = 19;
  if (text.size() < kMinimumLength) return kInvalidGuidText;
  ScanLeadingFields(text, destination);
  size_t filled = 0;
  for (size_t at = kLastFieldStart; at < text.size() && filled < 8;) {
    if (text[at] == u'-') {
      ++at;
      continue;
    }
    std::u16string_view pair = text.substr(at, 2);
    size_t scanned = 0;
    uint32_t value = 0;
    destination->Data4[filled++] =
        ScanHex(pair, &scanned, &value) ? static_cast<uint8_t>(value) : 0;
    at += 2;
  }
  return 0;
}

}  // namespace kivo

// SystemMessage: FormatMessageW from the system's message table.
#include "Platform/SystemMessage.h"

#include <windows.h>

#include "Platform/TextConversion.h"

namespace kivo::platform {
namespace {

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// An insert ("%1", or "%1!s!" with its format) stands for what the failure
// was about, which a message names before the colon: "it" stands there.
size_t InsertLength(std::u16string_view text, size_t at) {
  if (text[at] != u'%' || at + 1 >= text.size() || !IsDigit(text[at + 1])) return 0;
  size_t end = at + 1;
  while (end < text.size() && IsDigit(text[end])) ++end;
  if (end < text.size() && text[end] == u'!') {
    const size_t close = text.find(u'!', end + 1);
    if (close != std::u16string_view::npos) end = close + 1;
  }
  return end - at;
}

// The table's text ends in a period and a line end, and a long one is broken
// over lines: one line without the period, as other messages print.
std::u16string OneLine(std::u16string_view text) {
  std::u16string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (const size_t insert = InsertLength(text, i)) {
      line += u"it";
      i += insert - 1;
    } else if (!IsLineBreak(c)) {
      line += c;
    } else if (!line.empty() && line.back() != u' ') {
      line += u' ';
    }
  }
  while (!line.empty() && (line.back() == u' ' || line.back() == u'.')) line.pop_back();
  return line;
}

}  // namespace

std::string SystemMessage(uint32_t code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string line;
  if (text != nullptr) {
    line = OneLine(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
    LocalFree(text);
  }
  return line.empty() ? "Unknown error " + std::to_string(code) : Utf16ToUtf8(line);
}

}  // namespace kivo::platform

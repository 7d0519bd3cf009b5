// SystemMessage: FormatMessageW from the system's message table.
#include "Platform/SystemMessage.h"

#include <windows.h>

#include "Platform/TextConversion.h"

namespace kivo::platform {
namespace {

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// The table's text ends in a period and a line end, and a long one is broken
// over lines: one line without the period, as other messages print.
std::u16string OneLine(std::u16string_view text) {
  std::u16string line;
  for (char16_t c : text) {
    if (!IsLineBreak(c)) {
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

// SystemMessage: FormatMessageW from the system's message table.
#include "Platform/Win32/SystemMessage.h"

#include <windows.h>

#include "Platform/TextConversion.h"

namespace kivo::platform {

std::string SystemMessage(uint32_t code) {
  wchar_t* text = nullptr;
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (text == nullptr) return "error " + std::to_string(code);
  while (length > 0 && (text[length - 1] == L'\n' || text[length - 1] == L'\r' ||
                        text[length - 1] == L' ' || text[length - 1] == L'.')) {
    --length;
  }
  std::string message =
      Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
  LocalFree(text);
  return message.empty() ? "error " + std::to_string(code) : message;
}

}  // namespace kivo::platform

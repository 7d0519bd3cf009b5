// ExecutablePath: GetModuleFileNameW of the program.
#include "Tooling/ExecutablePath.h"

#include <windows.h>

#include <string>

#include "Platform/TextConversion.h"

namespace kivo::platform {

std::string ExecutablePath() {
  // The name's length is not known before reading it: grow until it fits.
  for (DWORD capacity = 256; capacity <= (1u << 16); capacity *= 2) {
    std::u16string name(capacity, u'\0');
    DWORD length = GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(name.data()), capacity);
    if (length == 0) return {};
    if (length < capacity) {
      name.resize(length);
      return Utf16ToUtf8(name);
    }
  }
  return {};
}

}  // namespace kivo::platform

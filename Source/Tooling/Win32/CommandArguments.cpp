// CommandArguments: GetCommandLineW split by CommandLineToArgvW, whose rules
// for quotes and backslashes are the C runtime's.
#include "Tooling/CommandArguments.h"

#include <windows.h>

#include <shellapi.h>

#include "Platform/TextConversion.h"

namespace kivo::platform {

std::vector<std::string> CommandArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // Without the wide line, the runtime's words are all there is.
  if (wide == nullptr) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
  }
  std::vector<std::string> arguments;
  arguments.reserve(count > 1 ? static_cast<size_t>(count - 1) : 0);
  for (int i = 1; i < count; ++i) {
    arguments.push_back(Utf16ToUtf8(reinterpret_cast<const char16_t*>(wide[i])));
  }
  LocalFree(wide);
  return arguments;
}

}  // namespace kivo::platform

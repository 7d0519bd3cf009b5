// OutputStream: the log opened by its wide name; fopen would take the path
// in the ANSI code page.
#include "Platform/OutputStream.h"

#include <new>

#include "Platform/Win32/EnvironmentValue.h"

namespace kivo::platform {

std::FILE* OpenLogNamedBy(const char* variable) {
  try {
    const EnvironmentValue path(variable);
    return path.Text().empty() ? nullptr : _wfopen(path.CString(), L"ab");
  } catch (const std::bad_alloc&) {
    // Only a name or path too long for the stack takes memory.
    return nullptr;
  }
}

}  // namespace kivo::platform

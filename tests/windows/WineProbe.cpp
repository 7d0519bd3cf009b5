// WineProbe: looks for Wine's own export in ntdll, apart from the
// platform layer's headers, whose registry roots windows.h names too.
#include "WineProbe.h"

#include <windows.h>

namespace kivo::test {

bool RunsUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace kivo::test

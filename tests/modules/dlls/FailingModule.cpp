// module_failing: exports _CreateModule, which always fails, and says so on
// standard output as code ported from a device might: the tool's own output
// must not carry it.
#include <cstdio>

#include "ModuleKit.h"

KIVO_TEST_EXPORT HRESULT _CreateModule(IHost*, const GUID*, void** out) {
  std::fputs("module_failing: no module today\n", stdout);
  *out = nullptr;
  return kivo::test::kCreateModuleFailure;
}

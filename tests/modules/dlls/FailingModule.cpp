// module_failing: exports _CreateModule, which always fails.
#include "ModuleKit.h"

KIVO_TEST_EXPORT HRESULT _CreateModule(IHost*, const GUID*, void** out) {
  *out = nullptr;
  return kivo::test::kCreateModuleFailure;
}

// module_crashing: exports _CreateModule, which takes its process down.
#include "ModuleKit.h"

KIVO_TEST_EXPORT HRESULT _CreateModule(IHost*, const GUID*, void** out) {
  *out = nullptr;
  volatile int* nowhere = nullptr;
  *nowhere = 1;
  return kivo::test::kCreateModuleFailure;
}

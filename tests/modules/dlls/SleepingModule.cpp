// module_sleeping: exports _CreateModule, which does not come back for a long while.
#include <unistd.h>

#include "ModuleKit.h"

KIVO_TEST_EXPORT HRESULT _CreateModule(IHost*, const GUID*, void** out) {
  *out = nullptr;
  for (unsigned left = 60; left > 0;) left = sleep(left);
  return kivo::test::kCreateModuleFailure;
}

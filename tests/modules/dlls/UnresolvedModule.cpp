// module_unresolved: a module that needs a function nothing defines, so it never loads.
#include "ModuleKit.h"

extern "C" HRESULT KivoTestFunctionNobodyDefines(void** out);

KIVO_TEST_EXPORT HRESULT _CreateModule(IHost*, const GUID*, void** out) {
  return KivoTestFunctionNobodyDefines(out);
}

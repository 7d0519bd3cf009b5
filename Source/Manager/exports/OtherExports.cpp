// Placeholder bodies for the exports that later work fills in.
#include "exports/Export.h"
#include "kivo/HResult.h"
#include "kivo/Types.h"

KIVO_EXPORT HRESULT DllCanUnloadNow(void) { return S_OK; }
KIVO_EXPORT HRESULT DllGetClassObject(const GUID*, const GUID*, void** out) {
  if (out != nullptr) *out = nullptr;
  return E_NOTIMPL;
}
KIVO_EXPORT HRESULT ModuleRegisterMe(void*, uint32_t) { return E_NOTIMPL; }
KIVO_EXPORT HRESULT RescanModules(void) { return E_NOTIMPL; }

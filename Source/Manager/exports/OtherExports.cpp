// Placeholder bodies for the exports that later work fills in.
#include "exports/Export.h"
#include "kivo/HResult.h"
#include "kivo/Types.h"

KIVO_EXPORT HRESULT DllRegisterServer(void) { return E_NOTIMPL; }
KIVO_EXPORT HRESULT DllUnregisterServer(void) { return E_NOTIMPL; }
KIVO_EXPORT HRESULT ModuleRegisterMe(void*, uint32_t) { return E_NOTIMPL; }

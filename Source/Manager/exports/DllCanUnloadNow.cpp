// DllCanUnloadNow: the library may go only while no host exists.
#include "exports/Export.h"
#include "exports/HostAcquisition.h"
#include "kivo/HResult.h"

// With a host, unused modules are freed on the way; the host's own
// references are left as they are.
KIVO_EXPORT HRESULT DllCanUnloadNow(void) {
  if (kivo::gHOST == nullptr) return S_OK;
  kivo::gHOST->FreeUnusedModules();
  return S_FALSE;
}

// RescanModules: rebuilds the module and class registrations from disk.
#include "exports/Export.h"
#include "exports/HostAcquisition.h"
#include "kivo/HResult.h"

KIVO_EXPORT HRESULT RescanModules(void) {
  kivo::CHost* host = nullptr;
  HRESULT result = kivo::AcquireHost(&host);
  if (FAILED(result)) return result;
  result = host->Rescan();
  host->Release();
  return result;
}

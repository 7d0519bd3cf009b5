// RescanModules: rebuilds the module and class registrations from disk.
#include "exports/Export.h"
#include "exports/HostAcquisition.h"

KIVO_EXPORT HRESULT RescanModules(void) {
  return kivo::WithHostForOneCall([](kivo::CHost& host) { return host.Rescan(); });
}

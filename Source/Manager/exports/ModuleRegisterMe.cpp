// ModuleRegisterMe: a module DLL registers or unregisters itself and its classes.
#include "exports/Export.h"
#include "exports/HostAcquisition.h"
#include "kivo/HResult.h"

// Only the flag's low byte counts, as a signed byte: nonzero registers.
KIVO_EXPORT HRESULT ModuleRegisterMe(void* module, uint32_t flag) {
  if (module == nullptr) return E_INVALIDARG;
  return kivo::WithHostForOneCall([&](kivo::CHost& host) {
    return host.RegisterLibrary(module, static_cast<int8_t>(flag & 0xFF));
  });
}

// Module registrations and the class-to-module lookup.
#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {

HRESULT CHost::RegisterModule(uint32_t, const GUID*, uint32_t, const char16_t*) {
  return E_NOTIMPL;
}
HRESULT CHost::FindClassModule(const GUID*, GUID*) { return E_NOTIMPL; }

}  // namespace kivo

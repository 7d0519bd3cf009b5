// Class registrations: writing and removing class keys.
#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {

HRESULT CHost::RegisterClass(uint32_t, const GUID*, uint32_t, const char16_t*) { return E_NOTIMPL; }

}  // namespace kivo

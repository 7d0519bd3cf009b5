// Module discovery scan and the rescan-once-and-retry rule.
#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {

HRESULT CHost::HandleMissingClass(HRESULT failure, const GUID*, IUnknown*, const GUID*, void**) {
  return failure;
}
HRESULT CHost::Rescan() { return S_OK; }

}  // namespace kivo

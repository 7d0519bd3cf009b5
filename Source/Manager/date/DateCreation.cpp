// The host's date creation slots.
#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {

HRESULT CHostBase::CreateDate(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                              IDate**) {
  return E_NOTIMPL;
}
HRESULT CHostBase::CreateCurrentDate(IDate**) { return E_NOTIMPL; }

}  // namespace kivo

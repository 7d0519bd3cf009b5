// Class resolution and object creation by CLSID.
#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {

HRESULT CHostBase::CreateInstance(const GUID&, IUnknown*, const GUID&, void** out) {
  if (out != nullptr) *out = nullptr;
  return E_NOTIMPL;
}
HRESULT CHostBase::GetClassObject(const GUID&, const GUID&, void** out) {
  if (out != nullptr) *out = nullptr;
  return E_NOTIMPL;
}
HRESULT CHostBase::ResolveModule(const GUID&, IModule**) { return E_NOTIMPL; }
HRESULT CHostBase::GetModuleById(const GUID&, IModule**) { return E_NOTIMPL; }

}  // namespace kivo

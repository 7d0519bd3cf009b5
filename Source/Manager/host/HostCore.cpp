// The host's construction, publication, lifetime, error record and version.
#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {

CHostBase::CHostBase() = default;
CHostBase::~CHostBase() = default;
HRESULT CHostBase::QueryInterface(const GUID&, void** out) {
  if (out != nullptr) *out = nullptr;
  return E_NOTIMPL;
}
uint32_t CHostBase::AddRef() { return ++refCount; }
HRESULT CHostBase::SetError(IString*, uint32_t, IString*, IUnknown*) { return E_NOTIMPL; }
HRESULT CHostBase::ClearError() { return E_NOTIMPL; }
HRESULT CHostBase::GetError(IString**, uint32_t*, IString**, IUnknown**) { return E_NOTIMPL; }
HRESULT CHostBase::GetVersion(uint32_t*, uint32_t*, uint32_t*, IString**) { return E_NOTIMPL; }

CHost::CHost() = default;
CHost::~CHost() = default;
uint32_t CHost::Release() {
  uint32_t count = --refCount;
  if (count == 0) delete this;
  return count;
}
HRESULT CHost::Reserved43(uint32_t, uint32_t) { return S_OK; }

}  // namespace kivo

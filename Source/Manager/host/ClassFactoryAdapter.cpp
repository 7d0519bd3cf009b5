// CClassFactoryAdapter: forwards creation to the module with the stored CLSID.
#include "host/ClassFactoryAdapter.h"

#include <new>

#include "kivo/Guids.h"
#include "kivo/HResult.h"

namespace kivo {

CClassFactoryAdapter::CClassFactoryAdapter(IModule* module, const GUID& clsid)
    : module(module), clsid(clsid) {
  // Pairs with the Release in the destructor, so the module reference lasts exactly as long as the
  // adapter.
  module->AddRef();
}

CClassFactoryAdapter::~CClassFactoryAdapter() { module->Release(); }

HRESULT CClassFactoryAdapter::Create(IModule* module, const GUID& clsid, const GUID& iid,
                                     void** out) {
  auto* adapter = new (std::nothrow) CClassFactoryAdapter(module, clsid);
  if (adapter == nullptr) return E_OUTOFMEMORY;
  // The count starts at 0 and a successful query raises it to 1, which is the caller's reference.
  HRESULT result = adapter->QueryInterface(iid, out);
  // Deleted directly because the count is still 0 here; Release would wrap it to 0xFFFFFFFF and
  // free nothing.
  if (FAILED(result)) delete adapter;
  // On success *out holds the adapter's one reference.
  return result;  // NOLINT(clang-analyzer-unix.Malloc)
}

HRESULT CClassFactoryAdapter::QueryInterface(const GUID& iid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IClassFactory) {
    *out = static_cast<IClassFactory*>(this);
    ++refCount;
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

uint32_t CClassFactoryAdapter::AddRef() { return ++refCount; }

uint32_t CClassFactoryAdapter::Release() {
  // Copied to a local because refCount must not be read once the adapter is deleted.
  uint32_t count = --refCount;
  if (count == 0) delete this;
  return count;
}

HRESULT CClassFactoryAdapter::CreateInstance(IUnknown* outer, const GUID& iid, void** out) {
  return module->CreateInstance(clsid, outer, iid, out);
}

HRESULT CClassFactoryAdapter::LockServer(int32_t lock) { return LockModule(lock); }

// Locks count on the module, not on the adapter: after one lock the module has two references from
// here, and one remains when the adapter goes. Each lock therefore needs its own unlock.
HRESULT CClassFactoryAdapter::LockModule(int32_t lock) {
  if (lock != 0) {
    module->AddRef();
  } else {
    module->Release();
  }
  return S_OK;
}

}  // namespace kivo

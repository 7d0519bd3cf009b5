// CClassFactoryAdapter: an IClassFactory for a module that has no class objects.
#pragma once

#include <cstdint>

#include "Platform/Heap.h"
#include "kivo/IModule.h"
#include "kivo/IUnknown.h"

namespace kivo {

// Creates objects of one class by asking the module, which it keeps
// referenced for as long as it lives.
class CClassFactoryAdapter final : public IClassFactory, public platform::HeapAllocated {
 public:
  // Hands out a new adapter for (module, clsid) as iid. E_OUTOFMEMORY when
  // it cannot be allocated; when iid is refused the adapter goes at once.
  static HRESULT Create(IModule* module, const GUID& clsid, const GUID& iid, void** out);

  HRESULT QueryInterface(const GUID& iid, void** out) override;                   // 0
  uint32_t AddRef() override;                                                     // 1
  uint32_t Release() override;                                                    // 2
  HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) override;  // 3
  HRESULT LockServer(int32_t lock) override;                                      // 4
  // Nonzero lock adds a reference to the module, zero releases one.
  virtual HRESULT LockModule(int32_t lock);  // 5

  IModule* module;  // counted
  GUID clsid;
  uint32_t refCount = 0;

 private:
  CClassFactoryAdapter(IModule* module, const GUID& clsid);
  ~CClassFactoryAdapter();
};

}  // namespace kivo

// IUnknown and IClassFactory: the platform's object layout, declared here.
#pragma once

#include "kivo/Types.h"

// Interfaces are tables of operations in slot order. None has a virtual
// destructor: it would add slots. Objects are released, never deleted.
struct IUnknown {
  virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;  // 0
  virtual uint32_t AddRef() = 0;                                    // 1
  virtual uint32_t Release() = 0;                                   // 2

 protected:
  ~IUnknown() = default;
};

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) = 0;  // 3
  virtual HRESULT LockServer(int32_t lock) = 0;                                      // 4

 protected:
  ~IClassFactory() = default;
};

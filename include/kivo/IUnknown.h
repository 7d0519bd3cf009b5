// IUnknown and IClassFactory: the platform's object layout, for C++ and C.
#pragma once

#include <stdint.h>

#include "kivo/Types.h"

// Interfaces are tables of operations in slot order. None has a virtual
// destructor: it would add slots. Objects are released, never deleted.
#ifdef __cplusplus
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
#else
// In C an object starts with a pointer to its interface's table, and every
// entry takes the object first.
typedef struct IUnknown {
  const struct IUnknownTable* table;
} IUnknown;
typedef struct IClassFactory {
  const struct IClassFactoryTable* table;
} IClassFactory;
#endif

// The tables as C sees them (C++ declares the same slots above). Slots 0 to
// 2, which start every interface's table, typed for that interface:
// NOLINTBEGIN(bugprone-macro-parentheses): Interface is a type name
#define KIVO_UNKNOWN_SLOTS(Interface)                                       \
  HRESULT (*QueryInterface)(Interface * self, const GUID* iid, void** out); \
  uint32_t (*AddRef)(Interface * self);                                     \
  uint32_t (*Release)(Interface * self)
// NOLINTEND(bugprone-macro-parentheses)

typedef struct IUnknownTable {
  KIVO_UNKNOWN_SLOTS(IUnknown);
} IUnknownTable;

typedef struct IClassFactoryTable {
  KIVO_UNKNOWN_SLOTS(IClassFactory);
  HRESULT(*CreateInstance)
  (IClassFactory* self, IUnknown* outer, const GUID* iid,
   void** out);                                              // 3
  HRESULT (*LockServer)(IClassFactory* self, int32_t lock);  // 4
} IClassFactoryTable;

#ifndef __cplusplus
// Calls in C: Interface_Slot(object, arguments...). The IUnknown slots take
// an object of any interface.
#define IUnknown_QueryInterface(self, ...) ((self)->table->QueryInterface((self), __VA_ARGS__))
#define IUnknown_AddRef(self) ((self)->table->AddRef(self))
#define IUnknown_Release(self) ((self)->table->Release(self))

#define IClassFactory_CreateInstance(self, ...) ((self)->table->CreateInstance((self), __VA_ARGS__))
#define IClassFactory_LockServer(self, ...) ((self)->table->LockServer((self), __VA_ARGS__))
#endif

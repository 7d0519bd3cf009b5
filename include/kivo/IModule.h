// IModule: the object a module DLL hands the host from its _CreateModule.
#pragma once

#include <stdint.h>

#include "kivo/IUnknown.h"

struct IHost;

#ifdef __cplusplus
struct IModule : IUnknown {
  virtual HRESULT CreateInstance(const GUID& clsid, IUnknown* outer, const GUID& iid,
                                 void** out) = 0;  // 3
  // E_NOTIMPL from a module without class objects: the host wraps it.
  virtual HRESULT GetClassObject(const GUID& clsid, const GUID& iid, void** out) = 0;  // 4
  // Calls IHost::RegisterModule once, then IHost::RegisterClass per class.
  virtual HRESULT Register() = 0;  // 5
  // Calls IHost::DeclareClass per named class; nonzero when it declared any.
  virtual uint32_t DeclareClasses() = 0;  // 6

 protected:
  ~IModule() = default;
};
#else
typedef struct IModule {
  const struct IModuleTable* table;
} IModule;
#endif

// The same slots for C.
typedef struct IModuleTable {
  KIVO_UNKNOWN_SLOTS(IModule);
  HRESULT(*CreateInstance)
  (IModule* self, const GUID* clsid, IUnknown* outer, const GUID* iid, void** out);          // 3
  HRESULT (*GetClassObject)(IModule* self, const GUID* clsid, const GUID* iid, void** out);  // 4
  HRESULT (*Register)(IModule* self);                                                        // 5
  uint32_t (*DeclareClasses)(IModule* self);                                                 // 6
} IModuleTable;

#ifndef __cplusplus
#define IModule_CreateInstance(self, ...) ((self)->table->CreateInstance((self), __VA_ARGS__))
#define IModule_GetClassObject(self, ...) ((self)->table->GetClassObject((self), __VA_ARGS__))
#define IModule_Register(self) ((self)->table->Register(self))
#define IModule_DeclareClasses(self) ((self)->table->DeclareClasses(self))
#endif

// Every module DLL exports this entry: hands out its module object. A module
// defines it as
//   KIVO_MODULE_EXPORT HRESULT _CreateModule(IHost* host, const GUID* iid, void** out) {...}
#ifdef __cplusplus
#define KIVO_EXTERN_C extern "C"
#else
#define KIVO_EXTERN_C
#endif
#ifdef _WIN32
#define KIVO_MODULE_EXPORT KIVO_EXTERN_C __declspec(dllexport)
#else
#define KIVO_MODULE_EXPORT KIVO_EXTERN_C __attribute__((visibility("default")))
#endif
KIVO_MODULE_EXPORT HRESULT _CreateModule(struct IHost* host, const GUID* iid, void** out);
KIVO_EXTERN_C typedef HRESULT (*CreateModuleFunction)(struct IHost* host, const GUID* iid,
                                                      void** out);

// IModule: the object a module DLL hands the host from its _CreateModule.
#pragma once

#include <stdint.h>

#include "kivo/IUnknown.h"

struct IHost;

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

// Every module DLL exports this entry: hands out its module object.
extern "C" typedef HRESULT (*CreateModuleFunction)(IHost* host, const GUID* iid, void** out);

// ModuleBase: the IUnknown and IModule boilerplate of a module DLL.
//
// A module describes itself in a constant ModuleInfo (its identifier, name,
// version and class table) and defines its entry with KIVO_DEFINE_MODULE.
// Each class is a final class deriving from ModuleObject, created by the
// table's CreateObject<T>. See examples/ for complete modules.
#pragma once

#ifndef __cplusplus
#error "kivo/ModuleBase.h is for C++; C uses kivo/Kivo.h"
#endif

#include <atomic>
#include <cstdint>
#include <new>
#include <span>
#include <type_traits>

#include "kivo/Guids.h"
#include "kivo/HResult.h"
#include "kivo/IHost.h"
#include "kivo/IModule.h"
#include "kivo/IUnknown.h"
#include "kivo/InterfaceId.h"
#include "kivo/Ref.h"

namespace kivo {

// A counted IUnknown over the interfaces an object implements; the first
// interface answers IID_IUnknown. Derived must be final; it is deleted when
// the last reference goes.
template <class Derived, class First, class... Others>
class Object : public First, public Others... {
 public:
  HRESULT QueryInterface(const GUID& iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == kIidOf<First>) {
      *out = static_cast<First*>(this);
    } else {
      (void)((iid == kIidOf<Others> && (*out = static_cast<Others*>(this)) != nullptr) || ...);
    }
    if (*out == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  uint32_t AddRef() override { return refCount_.fetch_add(1) + 1; }
  uint32_t Release() override {
    static_assert(std::is_final_v<Derived>, "an Object's class must be final");
    const uint32_t count = refCount_.fetch_sub(1) - 1;
    if (count == 0) delete static_cast<Derived*>(this);
    return count;
  }

 protected:
  Object() = default;
  ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

 private:
  std::atomic<uint32_t> refCount_{1};  // the creator's reference
};

class Module;

// Creates an object of one class for the module's CreateInstance.
using ClassCreator = HRESULT (*)(Module& module, IUnknown* outer, const GUID& iid, void** out);

// One class a module knows.
struct ClassInfo {
  GUID clsid;
  const char16_t* name;  // registered with the class; shown when it is missing
  uint32_t version;
  // Null for a class the module names (DeclareClasses) but does not serve:
  // it is neither registered nor created.
  ClassCreator create;
};

struct ModuleInfo {
  GUID moduleId;
  const char16_t* name;
  uint32_t version;
  std::span<const ClassInfo> classes;
  // True: GetClassObject hands out the module's own class objects. False:
  // it answers E_NOTIMPL and the host wraps CreateInstance in its adapter.
  bool classObjects = false;
};

// The module object _CreateModule hands to the host.
class Module final : public Object<Module, IModule> {
 public:
  // _CreateModule's body (see KIVO_DEFINE_MODULE).
  static HRESULT Create(IHost* host, const GUID* iid, void** out, const ModuleInfo& info) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (host == nullptr) return E_INVALIDARG;
    if (iid == nullptr || !(*iid == IID_IModule || *iid == IID_IUnknown)) return E_NOINTERFACE;
    Module* module = new (std::nothrow) Module(host, info);
    if (module == nullptr) return E_OUTOFMEMORY;
    *out = static_cast<IModule*>(module);
    return S_OK;
  }

  HRESULT CreateInstance(const GUID& clsid, IUnknown* outer, const GUID& iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    const ClassInfo* entry = FindServed(clsid);
    if (entry == nullptr) return REGDB_E_CLASSNOTREG;
    return entry->create(*this, outer, iid, out);
  }
  HRESULT GetClassObject(const GUID& clsid, const GUID& iid, void** out) override;
  HRESULT Register() override {
    // The module first, so that its classes are registered against it.
    host_->RegisterModule(0, &info_.moduleId, info_.version, info_.name);
    for (const ClassInfo& entry : info_.classes) {
      if (entry.create != nullptr) host_->RegisterClass(0, &entry.clsid, entry.version, entry.name);
    }
    return S_OK;
  }
  uint32_t DeclareClasses() override {
    for (const ClassInfo& entry : info_.classes) {
      host_->DeclareClass(0, entry.name, &entry.clsid, 0);
    }
    return info_.classes.empty() ? 0 : 1;
  }

  [[nodiscard]] IHost* host() const { return host_; }
  [[nodiscard]] const ModuleInfo& info() const { return info_; }

  // Live objects keep the module in use; when the last one goes the module
  // tells the host, whose next FreeUnusedModules may unload it.
  void ObjectCreated() {
    liveObjects_.fetch_add(1);
    AddRef();
  }
  void ObjectDestroyed() {
    if (liveObjects_.fetch_sub(1) == 1) host_->MarkModuleUnused(this);
    Release();
  }

  [[nodiscard]] const ClassInfo* FindServed(const GUID& clsid) const {
    for (const ClassInfo& entry : info_.classes) {
      if (entry.create != nullptr && entry.clsid == clsid) return &entry;
    }
    return nullptr;
  }

 private:
  friend class Object<Module, IModule>;
  // The host owns the module; the module holds no reference on it (the
  // host keeps its modules loaded past its own references).
  Module(IHost* host, const ModuleInfo& info) : host_(host), info_(info) {
    next_ = LiveModules();
    if (next_ != nullptr) next_->previous_ = this;
    LiveModules() = this;
  }
  ~Module() {
    if (previous_ != nullptr) previous_->next_ = next_;
    if (next_ != nullptr) next_->previous_ = previous_;
    if (LiveModules() == this) LiveModules() = next_;
  }

  // The module objects of this DLL not yet released. A host that ends
  // keeps its modules (it neither releases nor unloads them), so they stay
  // reachable from the DLL that made them until their last reference goes.
  static Module*& LiveModules() {
    static Module* head = nullptr;
    return head;
  }

  IHost* host_;
  const ModuleInfo& info_;
  std::atomic<uint32_t> liveObjects_{0};
  Module* previous_ = nullptr;
  Module* next_ = nullptr;
};

// Base of every object a module serves: keeps the module in use and holds a
// reference on the host for as long as the object lives.
template <class Derived, class First, class... Others>
class ModuleObject : public Object<Derived, First, Others...> {
 public:
  [[nodiscard]] Module& module() const { return module_; }
  [[nodiscard]] IHost* host() const { return host_.Get(); }

 protected:
  explicit ModuleObject(Module& module) : module_(module), host_(Ref<IHost>::Share(module.host())) {
    module_.ObjectCreated();
  }
  ~ModuleObject() { module_.ObjectDestroyed(); }

 private:
  Module& module_;
  Ref<IHost> host_;
};

// The ClassCreator of a class T constructed from the module. Aggregation is
// not supported.
template <class T>
HRESULT CreateObject(Module& module, IUnknown* outer, const GUID& iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  T* object = new (std::nothrow) T(module);
  if (object == nullptr) return E_OUTOFMEMORY;
  const HRESULT result = object->QueryInterface(iid, out);
  object->Release();
  return result;
}

// The class object of one served class, for modules with classObjects set.
class ClassObject final : public ModuleObject<ClassObject, IClassFactory> {
 public:
  ClassObject(Module& module, const ClassInfo& entry) : ModuleObject(module), entry_(entry) {}

  HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) override {
    return entry_.create(module(), outer, iid, out);
  }
  // A lock counts as a live object: the module stays loaded meanwhile.
  HRESULT LockServer(int32_t lock) override {
    if (lock != 0) {
      module().ObjectCreated();
    } else {
      module().ObjectDestroyed();
    }
    return S_OK;
  }

 private:
  const ClassInfo& entry_;
};

inline HRESULT Module::GetClassObject(const GUID& clsid, const GUID& iid, void** out) {
  if (!info_.classObjects) return E_NOTIMPL;
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  const ClassInfo* entry = FindServed(clsid);
  if (entry == nullptr) return REGDB_E_CLASSNOTREG;
  ClassObject* object = new (std::nothrow) ClassObject(*this, *entry);
  if (object == nullptr) return E_OUTOFMEMORY;
  const HRESULT result = object->QueryInterface(iid, out);
  object->Release();
  return result;
}

}  // namespace kivo

// Defines the module's exported entry _CreateModule from a ModuleInfo with
// static storage duration.
#define KIVO_DEFINE_MODULE(moduleInfo)                                                 \
  KIVO_MODULE_EXPORT HRESULT _CreateModule(IHost* host, const GUID* iid, void** out) { \
    return ::kivo::Module::Create(host, iid, out, moduleInfo);                         \
  }

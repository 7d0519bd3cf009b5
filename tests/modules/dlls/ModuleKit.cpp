// ModuleKit: reference counting and the module contract, shared by the test modules.
#include "ModuleKit.h"

#include <new>

namespace kivo::test {
namespace {

// Answered for a CLSID that the module's description does not list.
constexpr HRESULT kClassNotAvailable = HRESULT(0x80040111u);
constexpr HRESULT kNoAggregation = HRESULT(0x80040110u);

class CTestModule;

// Counts itself among the module's live objects but holds no reference on the module, so the
// module has to stay alive until the last object is released.
class CTestObject final : public ITestObject {
 public:
  CTestObject(CTestModule& module, uint32_t identity);
  HRESULT QueryInterface(const GUID& iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_ITestObject) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  uint32_t AddRef() override { return ++refCount_; }
  uint32_t Release() override;
  uint32_t Identify() override { return identity_; }

 private:
  CTestModule& module_;
  uint32_t identity_;
  // Starts at 0, because HandOut takes the first reference.
  uint32_t refCount_ = 0;
};

class CTestModule final : public IModule {
 public:
  CTestModule(const ModuleDescription& description, IHost* host)
      : description_(description), host_(host) {}

  HRESULT QueryInterface(const GUID& iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IModule) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  uint32_t AddRef() override { return ++refCount_; }
  uint32_t Release() override {
    uint32_t count = --refCount_;
    if (count == 0) delete this;
    return count;
  }

  HRESULT CreateInstance(const GUID& clsid, IUnknown* outer, const GUID& iid,
                         void** out) override;
  HRESULT GetClassObject(const GUID& clsid, const GUID& iid, void** out) override;

  HRESULT Register() override {
    host_->RegisterModule(0, &description_.moduleId, description_.version, description_.name);
    for (const ClassDescription& entry : Classes()) {
      host_->RegisterClass(0, &entry.clsid, entry.version, entry.name);
    }
    return S_OK;
  }

  // Answers 1 when there is at least one class, not the number of classes: two classes still give
  // 1.
  uint32_t DeclareClasses() override {
    for (const ClassDescription& entry : Classes()) {
      host_->DeclareClass(0, entry.name, &entry.clsid, 0);
    }
    return description_.classCount != 0 ? 1 : 0;
  }

  void ObjectMade() { ++liveObjects_; }
  void ObjectGone() {
    // Runs when the count falls back to 0, which can happen repeatedly: create, release, create,
    // release marks the module twice. Class objects are not counted here; they hold a reference
    // instead.
    if (--liveObjects_ == 0 && description_.marksItselfUnused) host_->MarkModuleUnused(this);
  }

 private:
  // Gives the pointer and count a begin and end, so that range-for works on them. A count of 0
  // makes the loops run zero times.
  struct ClassList {
    const ClassDescription* first;
    size_t count;
    const ClassDescription* begin() const { return first; }
    const ClassDescription* end() const { return first + count; }
  };
  ClassList Classes() const { return {description_.classes, description_.classCount}; }
  const ClassDescription* Find(const GUID& clsid) const {
    for (const ClassDescription& entry : Classes()) {
      if (entry.clsid == clsid) return &entry;
    }
    return nullptr;
  }

  // Held by reference, so the description has to outlive the module.
  const ModuleDescription& description_;
  IHost* host_;  // the host outlives its modules' use of it; no reference
  // Starts at 1, unlike the objects and factories: CreateTestModule hands the pointer out without
  // AddRef, and this is the caller's reference.
  uint32_t refCount_ = 1;
  uint32_t liveObjects_ = 0;
};

// A class object of the module's own; keeps the module referenced.
class CTestFactory final : public ITestFactory {
 public:
  CTestFactory(CTestModule& module, const GUID& clsid) : module_(module), clsid_(clsid) {
    module_.AddRef();
  }
  HRESULT QueryInterface(const GUID& iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IClassFactory || iid == IID_ITestFactory) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  uint32_t AddRef() override { return ++refCount_; }
  uint32_t Release() override {
    uint32_t count = --refCount_;
    if (count == 0) {
      // Gives back the reference taken in the constructor. This may delete the module, so nothing
      // after it may use module_.
      module_.Release();
      delete this;
    }
    return count;
  }
  HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) override {
    return module_.CreateInstance(clsid_, outer, iid, out);
  }
  // A lock is just one more module reference, so each nonzero call needs a matching call with 0.
  HRESULT LockServer(int32_t lock) override {
    if (lock != 0) {
      module_.AddRef();
    } else {
      module_.Release();
    }
    return S_OK;
  }
  uint32_t Identify() override { return kFactoryIdentity; }

 private:
  CTestModule& module_;
  GUID clsid_;
  uint32_t refCount_ = 0;
};

CTestObject::CTestObject(CTestModule& module, uint32_t identity)
    : module_(module), identity_(identity) {
  module_.ObjectMade();
}

uint32_t CTestObject::Release() {
  uint32_t count = --refCount_;
  if (count == 0) {
    // The reference is copied out first because module_ is gone after the delete. The module hears
    // of it last, when the object no longer exists.
    CTestModule& module = module_;
    delete this;
    module.ObjectGone();
  }
  return count;
}

// Creates `object` and hands out `iid` from it; the object goes if that fails.
template <class Object>
HRESULT HandOut(Object* object, const GUID& iid, void** out) {
  if (object == nullptr) return E_OUTOFMEMORY;
  // The object arrives with count 0. On success the count goes 1, 2, 1 and the caller owns the one
  // left; if QueryInterface refuses, it goes 1, 0 and Release deletes the object. Without this
  // AddRef a refused object would never be freed.
  object->AddRef();
  HRESULT result = object->QueryInterface(iid, out);
  object->Release();
  return result;
}

HRESULT CTestModule::CreateInstance(const GUID& clsid, IUnknown* outer, const GUID& iid,
                                    void** out) {
  *out = nullptr;
  // The order of checks decides the answer: an unknown class with an outer object gives
  // 0x80040111, not 0x80040110, and a configured createFailure shows only for a known class
  // without an outer object.
  const ClassDescription* entry = Find(clsid);
  if (entry == nullptr) return kClassNotAvailable;
  if (outer != nullptr) return kNoAggregation;
  if (entry->createFailure != S_OK) return entry->createFailure;
  return HandOut(new (std::nothrow) CTestObject(*this, entry->identity), iid, out);
}

HRESULT CTestModule::GetClassObject(const GUID& clsid, const GUID& iid, void** out) {
  if (!description_.servesClassObjects) return E_NOTIMPL;
  *out = nullptr;
  if (Find(clsid) == nullptr) return kClassNotAvailable;
  return HandOut(new (std::nothrow) CTestFactory(*this, clsid), iid, out);
}

}  // namespace

HRESULT CreateTestModule(const ModuleDescription& description, IHost* host, const GUID* iid,
                         void** out) {
  *out = nullptr;
  // Checked before anything is allocated; IID_IUnknown is refused here as well, although the
  // module's QueryInterface accepts it.
  if (!(*iid == IID_IModule)) return E_NOINTERFACE;
  CTestModule* module = new (std::nothrow) CTestModule(description, host);
  if (module == nullptr) return E_OUTOFMEMORY;
  *out = static_cast<IModule*>(module);
  return S_OK;
}

}  // namespace kivo::test

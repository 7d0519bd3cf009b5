// module_lean: a module whose objects cost what a plain new costs, to measure the host alone.
#include <new>

#include "TestModules.h"

namespace kivo::test {
namespace {

inline constexpr GUID kLeanModule = TestGuid(5, 0);

// No reference on the module or the host, a plain counter: the object is
// as cheap as an object with a table can be.
class LeanObject final : public ITestObject {
 public:
  HRESULT QueryInterface(const GUID&, void** out) override {
    *out = this;
    ++refCount_;
    return S_OK;
  }
  uint32_t AddRef() override { return ++refCount_; }
  uint32_t Release() override {
    uint32_t count = --refCount_;
    if (count == 0) delete this;
    return count;
  }
  uint32_t Identify() override { return kLeanIdentity; }

 private:
  uint32_t refCount_ = 1;
};

class LeanModule final : public IModule {
 public:
  explicit LeanModule(IHost* host) : host_(host) {}
  HRESULT QueryInterface(const GUID&, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  uint32_t AddRef() override { return ++refCount_; }
  uint32_t Release() override {
    uint32_t count = --refCount_;
    if (count == 0) delete this;
    return count;
  }
  HRESULT CreateInstance(const GUID&, IUnknown*, const GUID&, void** out) override {
    *out = static_cast<ITestObject*>(new (std::nothrow) LeanObject);
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT GetClassObject(const GUID&, const GUID&, void**) override { return E_NOTIMPL; }
  HRESULT Register() override {
    host_->RegisterModule(0, &kLeanModule, 1, u"Lean");
    host_->RegisterClass(0, &kLeanClass, 1, u"LeanObject");
    return S_OK;
  }
  uint32_t DeclareClasses() override { return 0; }

 private:
  IHost* host_;
  uint32_t refCount_ = 1;
};

}  // namespace
}  // namespace kivo::test

extern "C" __attribute__((visibility("default"))) HRESULT _CreateModule(IHost* host, const GUID*,
                                                                        void** out) {
  *out = static_cast<IModule*>(new (std::nothrow) kivo::test::LeanModule(host));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

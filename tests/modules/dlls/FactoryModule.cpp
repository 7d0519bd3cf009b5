// module_factory: a module with class objects of its own.
#include "ModuleKit.h"

namespace kivo::test {
namespace {

HRESULT RunOutOfMemory(Module&, IUnknown*, const GUID&, void** out) {
  *out = nullptr;
  return E_OUTOFMEMORY;
}

constexpr ClassInfo kClasses[] = {
    {kGammaClass, u"Gamma", 1, kCreateTestObject<kGammaIdentity>},
    {kStarvedClass, u"Starved", 1, RunOutOfMemory},
};
constexpr ModuleInfo kModule = {kFactoryModule, u"Factory", 1, kClasses, true};

}  // namespace
}  // namespace kivo::test

KIVO_DEFINE_MODULE(kivo::test::kModule)

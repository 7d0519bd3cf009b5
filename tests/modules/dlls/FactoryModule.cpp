// module_factory: a module with class objects of its own.
#include "ModuleKit.h"

namespace kivo::test {
namespace {

constexpr ClassDescription kClasses[] = {
    {kGammaClass, 1, u"Gamma", kGammaIdentity, S_OK},
    {kStarvedClass, 1, u"Starved", 0, E_OUTOFMEMORY},
};
constexpr ModuleDescription kModule = {kFactoryModule, 1, u"Factory", kClasses, 2, true, false};

}  // namespace
}  // namespace kivo::test

KIVO_TEST_MODULE(kivo::test::kModule)

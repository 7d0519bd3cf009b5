// module_pair: one module serving two classes, without class objects.
#include "ModuleKit.h"

namespace kivo::test {
namespace {

constexpr ClassInfo kClasses[] = {
    {kAlphaClass, u"Alpha", 1, kCreateTestObject<kAlphaIdentity>},
    {kBetaClass, u"Beta", 1, kCreateTestObject<kBetaIdentity>},
};
constexpr ModuleInfo kModule = {kPairModule, u"Pair", kPairModuleVersion, kClasses};

}  // namespace
}  // namespace kivo::test

KIVO_DEFINE_MODULE(kivo::test::kModule)

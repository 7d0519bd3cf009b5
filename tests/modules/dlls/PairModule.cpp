// module_pair: one module serving two classes, without class objects.
#include "ModuleKit.h"

namespace kivo::test {
namespace {

constexpr ClassDescription kClasses[] = {
    {kAlphaClass, 1, u"Alpha", kAlphaIdentity, S_OK},
    {kBetaClass, 1, u"Beta", kBetaIdentity, S_OK},
};
constexpr ModuleDescription kModule = {kPairModule, kPairModuleVersion, u"Pair", kClasses, 2,
                                       false, false};

}  // namespace
}  // namespace kivo::test

KIVO_TEST_MODULE(kivo::test::kModule)

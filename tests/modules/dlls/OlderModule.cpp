// module_older: module_pair's identifier at a lower version, serving a class of its own.
#include "ModuleKit.h"

namespace kivo::test {
namespace {

constexpr ClassDescription kClasses[] = {
    {kEpsilonClass, 1, u"Epsilon", kEpsilonIdentity, S_OK},
};
constexpr ModuleDescription kModule = {kPairModule, kOlderModuleVersion, u"Pair (older)",
                                       kClasses, 1, false, false};

}  // namespace
}  // namespace kivo::test

KIVO_TEST_MODULE(kivo::test::kModule)

// module_older: module_pair's identifier at a lower version, serving a class of its own.
#include "ModuleKit.h"

namespace kivo::test {
namespace {

constexpr ClassInfo kClasses[] = {
    {kEpsilonClass, u"Epsilon", 1, kCreateTestObject<kEpsilonIdentity>},
};
constexpr ModuleInfo kModule = {kPairModule, u"Pair (older)", kOlderModuleVersion, kClasses};

}  // namespace
}  // namespace kivo::test

KIVO_DEFINE_MODULE(kivo::test::kModule)

// module_marking: declares itself unused when its last object goes.
#include "ModuleKit.h"

namespace kivo::test {
namespace {

constexpr ClassDescription kClasses[] = {
    {kDeltaClass, 1, u"Delta", kDeltaIdentity, S_OK},
};
constexpr ModuleDescription kModule = {kMarkingModule, 1, u"Marking", kClasses, 1, false, true};

}  // namespace
}  // namespace kivo::test

KIVO_TEST_MODULE(kivo::test::kModule)

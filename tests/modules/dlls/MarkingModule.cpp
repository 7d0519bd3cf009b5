// module_marking: one class; declares itself unused when its last object goes.
#include "ModuleKit.h"

namespace kivo::test {
namespace {

constexpr ClassInfo kClasses[] = {
    {kDeltaClass, u"Delta", 1, kCreateTestObject<kDeltaIdentity>},
};
constexpr ModuleInfo kModule = {kMarkingModule, u"Marking", 1, kClasses};

}  // namespace
}  // namespace kivo::test

KIVO_DEFINE_MODULE(kivo::test::kModule)

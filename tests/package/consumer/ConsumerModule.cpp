// A module built with the installed package: one class, served by ModuleBase.
#include "kivo/GuidText.h"
#include "kivo/ModuleBase.h"

namespace {

class Probe final : public kivo::ModuleObject<Probe, IUnknown> {
 public:
  explicit Probe(kivo::Module& module) : ModuleObject(module) {}
};

constexpr kivo::ClassInfo kClasses[] = {
    {kivo::Guid("{3D5C9F4E-8A51-4B0E-9C2D-6F1E7A3B5D90}"), u"Consumer probe", 1,
     &kivo::CreateObject<Probe>},
};
constexpr kivo::ModuleInfo kModule = {kivo::Guid("{6E2B1A7C-4D3F-4E85-A9B0-C1D2E3F40516}"),
                                      u"Consumer module", 1, kClasses};

}  // namespace

KIVO_DEFINE_MODULE(kModule)

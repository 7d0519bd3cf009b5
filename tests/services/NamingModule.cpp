// The naming test module: serves Sheet, and names Grid and a wide-named grid it does not serve.
#include "NamingModule.h"

#include <array>

#include "kivo/ModuleBase.h"

namespace {

using namespace kivo;
using namespace kivo::test;

class Sheet final : public ModuleObject<Sheet, IUnknown> {
 public:
  explicit Sheet(Module& module) : ModuleObject(module) {}
};

constexpr std::array<ClassInfo, 3> kClasses = {{
    {kSheetClass, u"Sheet", 1, &CreateObject<Sheet>},
    {kGridClass, u"Grid", 1, nullptr},
    {kWideGridClass, kWideGridName, 1, nullptr},
}};

constexpr ModuleInfo kModule = {kNamingModule, u"Naming test module", 1, kClasses};

}  // namespace

KIVO_DEFINE_MODULE(kModule);

// GreeterModule.dll: two greeter classes built on kivo/ModuleBase.h. It has no
// class objects of its own: the host wraps it when asked for one.
#include <string>

#include "Greeter.h"
#include "kivo/ModuleBase.h"
#include "kivo/StringConvert.h"

namespace {

// A greeter that puts `name` between a salutation and "!".
template <const char16_t* kSalutation>
class Greeter final : public kivo::ModuleObject<Greeter<kSalutation>, IGreeter> {
 public:
  explicit Greeter(kivo::Module& module) : kivo::ModuleObject<Greeter, IGreeter>(module) {}

  HRESULT Greet(const char16_t* name, IString** greeting) override {
    if (name == nullptr || greeting == nullptr) return E_POINTER;
    kivo::Ref<IString> text;
    const HRESULT result =
        kivo::NewString(this->host(), std::u16string(kSalutation) + name + u"!", &text);
    if (FAILED(result)) return result;
    if (*greeting != nullptr) (*greeting)->Release();  // the holder rule
    *greeting = text.Detach();
    return S_OK;
  }
};

constexpr char16_t kHello[] = u"Hello, ";
constexpr char16_t kHei[] = u"Hei, ";

constexpr kivo::ClassInfo kClasses[] = {
    {CLSID_EnglishGreeter, u"English greeter", 1, &kivo::CreateObject<Greeter<kHello>>},
    {CLSID_FinnishGreeter, u"Finnish greeter", 1, &kivo::CreateObject<Greeter<kHei>>},
    {CLSID_FarewellGreeter, u"Farewell greeter", 1, nullptr},  // named, not served
};

constexpr kivo::ModuleInfo kModule = {
    kivo::Guid("{D8CF2FB6-CE1A-4382-9AFD-84E286F503BB}"),
    u"Greeter module",
    1,
    kClasses,
};

}  // namespace

KIVO_DEFINE_MODULE(kModule)

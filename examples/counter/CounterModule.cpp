// CounterModule.dll: one class, served through a class object of the module's
// own (IClassFactory), so callers may create many counters from one factory.
#include "Counter.h"
#include "kivo/ModuleBase.h"

namespace {

class TicketCounter final : public kivo::ModuleObject<TicketCounter, ICounter> {
 public:
  explicit TicketCounter(kivo::Module& module) : ModuleObject(module) {}

  HRESULT Next(uint32_t* ticket) override {
    if (ticket == nullptr) return E_POINTER;
    *ticket = ++issued_;
    return S_OK;
  }

 private:
  uint32_t issued_ = 0;
};

constexpr kivo::ClassInfo kClasses[] = {
    {CLSID_TicketCounter, u"Ticket counter", 1, &kivo::CreateObject<TicketCounter>},
};

constexpr kivo::ModuleInfo kModule = {
    kivo::Guid("{5A3BD429-E8CA-4749-BF05-CC0F6F898721}"),
    u"Counter module",
    1,
    kClasses,
    /*classObjects=*/true,
};

}  // namespace

KIVO_DEFINE_MODULE(kModule)

// ClassObjectProvider: ole32's CoGetClassObject.
#include "Platform/ClassObjectProvider.h"

// Declared here with the library's own GUID and HRESULT, which windows.h
// would define a second time: the same layout and, on x64, the same call.
extern "C" HRESULT CoGetClassObject(const GUID* clsid, uint32_t context, void* serverInfo,
                                    const GUID* iid, void** out);

namespace kivo::platform {
namespace {

class Ole32ClassObjectProvider final : public ClassObjectProvider {
 public:
  HRESULT GetClassObject(const GUID& clsid, uint32_t context, void* serverInfo, const GUID& iid,
                         void** out) override {
    return ::CoGetClassObject(&clsid, context, serverInfo, &iid, out);
  }
};

}  // namespace

template <>
ClassObjectProvider& Seam<ClassObjectProvider>::Default() {
  static Ole32ClassObjectProvider instance;
  return instance;
}

}  // namespace kivo::platform

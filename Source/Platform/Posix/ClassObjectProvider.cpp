// ClassObjectProvider: the default knows no class.
#include "Platform/ClassObjectProvider.h"

#include "kivo/HResult.h"

namespace kivo::platform {
namespace {

// Refuses every class with REGDB_E_CLASSNOTREG and clears the result pointer when there is one, so
// a caller never reads a stale object from it.
class NoClassObjectProvider final : public ClassObjectProvider {
 public:
  HRESULT GetClassObject(const GUID&, uint32_t, void*, const GUID&, void** out) override {
    if (out != nullptr) *out = nullptr;
    return REGDB_E_CLASSNOTREG;
  }
};

}  // namespace

template <>
ClassObjectProvider& Seam<ClassObjectProvider>::Default() {
  static NoClassObjectProvider instance;
  return instance;
}

}  // namespace kivo::platform

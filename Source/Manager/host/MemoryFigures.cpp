// The host's physical memory figures, and the reserved slot beside them.
#include "Platform/MemoryStatus.h"
#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {
namespace {

platform::MemoryFigures ReadFigures() {
  return platform::Seam<platform::MemoryStatus>::Get().Read();
}

}  // namespace

HRESULT CHost::Reserved33(uint32_t, uint32_t* out) {
  if (out == nullptr) return E_POINTER;
  *out = 0;
  return S_OK;
}

HRESULT CHost::GetTotalMemory(uint32_t* bytes) {
  if (bytes == nullptr) return E_POINTER;
  *bytes = ReadFigures().totalPhysical;
  return S_OK;
}

HRESULT CHost::GetFreeMemory(uint32_t* bytes) {
  if (bytes == nullptr) return E_POINTER;
  *bytes = ReadFigures().availablePhysical;
  return S_OK;
}

// The second pair reports the same figures as the first.
HRESULT CHost::GetTotalMemory2(uint32_t* bytes) { return GetTotalMemory(bytes); }
HRESULT CHost::GetFreeMemory2(uint32_t* bytes) { return GetFreeMemory(bytes); }

}  // namespace kivo

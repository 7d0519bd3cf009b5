// MemoryFigures: read from the memory status service at every call.
#include "host/MemoryFigures.h"

#include "Platform/MemoryStatus.h"
#include "kivo/HResult.h"

namespace kivo {
namespace {

platform::MemoryFigures ReadFigures() {
  return platform::Seam<platform::MemoryStatus>::Get().Read();
}

}  // namespace

HRESULT ReadTotalMemory(uint32_t* bytes) {
  if (bytes == nullptr) return E_POINTER;
  *bytes = ReadFigures().totalPhysical;
  return S_OK;
}

HRESULT ReadFreeMemory(uint32_t* bytes) {
  if (bytes == nullptr) return E_POINTER;
  *bytes = ReadFigures().availablePhysical;
  return S_OK;
}

}  // namespace kivo

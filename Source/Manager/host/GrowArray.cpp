// GrowArray's storage primitive and the operations built on it.
#include "host/GrowArray.h"

#include "kivo/HResult.h"

namespace kivo {

void* GrowArray::ElementAt(uint16_t, uint8_t) { return nullptr; }
HRESULT GrowArray::Get(uint16_t, void*, uint8_t) { return E_OUTOFMEMORY; }
HRESULT GrowArray::Set(uint16_t, const void*, uint8_t) { return E_OUTOFMEMORY; }
HRESULT GrowArray::Append(const void* source, uint8_t elementSize) {
  return Set(count, source, elementSize);
}
void GrowArray::Clear() {}

}  // namespace kivo

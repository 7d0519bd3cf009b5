// GrowArray's storage primitive and the operations built on it.
#include "host/GrowArray.h"

#include <cassert>
#include <cstring>

#include "Platform/Heap.h"
#include "kivo/HResult.h"

namespace kivo {

// Grows the block to hold `need` elements plus a quarter of the old
// capacity, capped at 0xFFFF. False (array unchanged) when realloc fails.
bool GrowArray::Grow(uint32_t need, uint8_t elementSize) {
  uint32_t newCapacity = need + capacity / 4u;
  if (newCapacity > 0xFFFFu) newCapacity = 0xFFFFu;
  void* grown = platform::HeapResize(data, static_cast<size_t>(newCapacity) * elementSize);
  if (grown == nullptr) return false;
  data = grown;
  capacity = static_cast<uint16_t>(newCapacity);
  return true;
}

void* GrowArray::ElementAt(uint16_t index, uint8_t elementSize) {
  assert(elementSize != 0 && "element size is 1 to 255");
  uint32_t need = static_cast<uint32_t>(index) + 1u;
  if (need > capacity) {
    if (index == 0xFFFFu) return nullptr;
    if (!Grow(need, elementSize)) return nullptr;
  }
  auto* bytes = static_cast<uint8_t*>(data);
  if (count < need) {
    std::memset(bytes + static_cast<size_t>(count) * elementSize, 0,
                static_cast<size_t>(need - count) * elementSize);
    count = static_cast<uint16_t>(need);
  }
  return bytes + static_cast<size_t>(index) * elementSize;
}

HRESULT GrowArray::Get(uint16_t index, void* destination, uint8_t elementSize) {
  const void* element = ElementAt(index, elementSize);
  if (element == nullptr) return E_OUTOFMEMORY;
  std::memcpy(destination, element, elementSize);
  return S_OK;
}

HRESULT GrowArray::Set(uint16_t index, const void* source, uint8_t elementSize) {
  // The source may be an element of this array, which growing can move:
  // take the copy before touching storage.
  uint8_t element[255];
  std::memcpy(element, source, elementSize);
  void* target = ElementAt(index, elementSize);
  if (target == nullptr) return E_OUTOFMEMORY;
  std::memcpy(target, element, elementSize);
  return S_OK;
}

HRESULT GrowArray::Append(const void* source, uint8_t elementSize) {
  return Set(count, source, elementSize);
}

void GrowArray::Clear() {
  platform::HeapFree(data);
  data = nullptr;
  count = 0;
  capacity = 0;
}

}  // namespace kivo

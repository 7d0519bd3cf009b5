// BlockMemory: blocks from the heap service; a handle is its block's address.
#include "host/BlockMemory.h"

#include <cstring>

#include "Platform/Heap.h"
#include "common/RequiredPointers.h"
#include "kivo/HResult.h"

namespace kivo {

// The size test comes before the first store, so a zero-size request leaves *block alone, while
// each real attempt overwrites it.
HRESULT BlockMemory::Allocate(void** block, uint32_t size, IHost& host) {
  if (block == nullptr) return E_POINTER;
  if (size == 0) return S_FALSE;
  *block = platform::HeapAllocate(size);
  if (*block != nullptr) return S_OK;
  host.FreeUnusedModules();
  *block = platform::HeapAllocate(size);
  return *block != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT BlockMemory::Resize(void** block, uint32_t size) {
  // Tested before the null check, so size 0 with a null block pointer gives S_FALSE from here, not
  // E_POINTER.
  if (size == 0) {
    Free(block);
    return S_FALSE;
  }
  if (block == nullptr) return E_POINTER;
  // Kept in a local first: storing a null result straight into *block would lose the only pointer
  // to the old block.
  void* resized = platform::HeapResize(*block, size);
  if (resized == nullptr) return E_OUTOFMEMORY;
  *block = resized;
  return S_OK;
}

HRESULT BlockMemory::Move(void* destination, const void* source, uint32_t count) {
  if (AnyNull(destination, source)) return E_POINTER;
  // memmove, unlike the memcpy in Write, allows the two areas to overlap.
  std::memmove(destination, source, count);
  return S_OK;
}

HRESULT BlockMemory::Fill(void* destination, const uint8_t* fill, uint32_t count) {
  if (AnyNull(destination, fill)) return E_POINTER;
  // Only the first byte at fill is read: with 0x2A there and count 3, the area becomes 2A 2A 2A.
  std::memset(destination, *fill, count);
  return S_OK;
}

HRESULT BlockMemory::Free(void** block) {
  if (block == nullptr || *block == nullptr) return S_FALSE;
  platform::HeapFree(*block);
  *block = nullptr;
  return S_OK;
}

HRESULT BlockMemory::Write(void* destination, uint32_t offset, const void* source, uint32_t count) {
  if (AnyNull(destination, source)) return E_POINTER;
  // The offset counts bytes; the caller must keep offset + count within the block.
  std::memcpy(static_cast<uint8_t*>(destination) + offset, source, count);
  return S_OK;
}

HRESULT BlockMemory::Lock(void* handle, void** pointer) {
  if (pointer == nullptr) return E_POINTER;
  *pointer = handle;
  return S_OK;
}

}  // namespace kivo

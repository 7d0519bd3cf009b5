// The host's heap blocks: Alloc, Realloc, MemMove, MemFill and Free.
#include <cstring>

#include "Platform/Heap.h"
#include "common/RequiredPointers.h"
#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {
// Stores a new block of `size` bytes in *block. When the heap is exhausted,
// frees unused modules and tries once more. S_FALSE for size 0, *block
// untouched; E_OUTOFMEMORY with *block null.
HRESULT CHost::Alloc(void** block, uint32_t size) {
  if (block == nullptr) return E_POINTER;
  if (size == 0) return S_FALSE;
  *block = platform::HeapAllocate(size);
  if (*block != nullptr) return S_OK;
  FreeUnusedModules();
  *block = platform::HeapAllocate(size);
  return *block != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Resizes *block (a null one is allocated). Size 0 frees it and gives
// S_FALSE. On E_OUTOFMEMORY the block and *block are unchanged; no retry.
HRESULT CHost::Realloc(void** block, uint32_t size) {
  if (size == 0) {
    Free(block);
    return S_FALSE;
  }
  if (block == nullptr) return E_POINTER;
  void* resized = platform::HeapResize(*block, size);
  if (resized == nullptr) return E_OUTOFMEMORY;
  *block = resized;
  return S_OK;
}

HRESULT CHost::MemMove(void* destination, const void* source, uint32_t count) {
  if (AnyNull(destination, source)) return E_POINTER;
  std::memmove(destination, source, count);
  return S_OK;
}

HRESULT CHost::MemFill(void* destination, const uint8_t* fill, uint32_t count) {
  if (AnyNull(destination, fill)) return E_POINTER;
  std::memset(destination, *fill, count);
  return S_OK;
}

// Frees *block and nulls it; S_FALSE when it is already null, or when
// there is no block pointer at all: either way nothing is freed.
HRESULT CHost::Free(void** block) {
  if (block == nullptr || *block == nullptr) return S_FALSE;
  platform::HeapFree(*block);
  *block = nullptr;
  return S_OK;
}

}  // namespace kivo

// BlockMemory: the heap blocks the host hands to modules, and handles over them.
#pragma once

#include <cstdint>

#include "kivo/IHost.h"

namespace kivo {

// A handle is the address of a heap block, so the handle slots are their
// block counterparts and a lock hands the handle back.
class BlockMemory {
 public:
  // Stores a new block of `size` bytes in *block. When the heap is
  // exhausted, has `host` free its unused modules and tries once more.
  // S_FALSE for size 0, *block untouched; E_OUTOFMEMORY with *block null.
  static HRESULT Allocate(void** block, uint32_t size, IHost& host);
  // Resizes *block (a null one is allocated). Size 0 frees it and gives
  // S_FALSE. On E_OUTOFMEMORY the block and *block are unchanged; no retry.
  static HRESULT Resize(void** block, uint32_t size);
  static HRESULT Move(void* destination, const void* source, uint32_t count);
  static HRESULT Fill(void* destination, const uint8_t* fill, uint32_t count);
  // Frees *block and nulls it; S_FALSE when it is already null, or when
  // there is no block pointer at all: either way nothing is freed.
  static HRESULT Free(void** block);
  // Copies into the block at `offset`; the areas must not overlap.
  static HRESULT Write(void* destination, uint32_t offset, const void* source, uint32_t count);
  // A null handle is a handle like any other here: it is handed back.
  static HRESULT Lock(void* handle, void** pointer);
};

}  // namespace kivo

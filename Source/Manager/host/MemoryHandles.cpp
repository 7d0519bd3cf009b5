// The host's handle-style memory: a handle is the address of a heap block.
#include <cstring>

#include "common/RequiredPointers.h"
#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {

// Handles and Alloc's blocks are one kind of memory, so each handle slot
// is its block counterpart.
HRESULT CHost::HandleAlloc(void** handle, uint32_t size) { return Alloc(handle, size); }

HRESULT CHost::HandleRealloc(void** handle, uint32_t size) { return Realloc(handle, size); }

// The areas must not overlap.
HRESULT CHost::HandleWrite(void* destination, uint32_t offset, const void* source, uint32_t count) {
  if (AnyNull(destination, source)) return E_POINTER;
  std::memcpy(static_cast<uint8_t*>(destination) + offset, source, count);
  return S_OK;
}

// A null handle is a handle like any other here: it is handed back.
HRESULT CHost::HandleLock(void* handle, void** pointer) {
  if (pointer == nullptr) return E_POINTER;
  *pointer = handle;
  return S_OK;
}

HRESULT CHost::HandleUnlock(void*) { return S_OK; }

HRESULT CHost::HandleFree(void** handle) { return Free(handle); }

}  // namespace kivo

// gHOST and AcquireHost: the process's one host, created on first use.
#pragma once

#include <mutex>

#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {

// The process's host, or null while none exists. Holds no reference.
extern CHost* gHOST;

// Stores the host, created if needed, with one reference the caller owns.
// E_OUTOFMEMORY when it cannot be allocated, E_FAIL when it could not
// publish itself and the thread was not ended; *out is then null.
HRESULT AcquireHost(CHost** out);

// For the exports that need the host for one call: returns `call(host)` on
// a host acquired for it and released after it. A failed acquisition is
// returned unchanged and `call` does not run.
template <class Call>
HRESULT WithHostForOneCall(const Call& call) {
  CHost* host = nullptr;
  HRESULT result = AcquireHost(&host);
  if (FAILED(result)) return result;
  result = call(*host);
  host->Release();
  return result;
}

// Held while gHOST is tested and created, and while a host's count reaches
// 0 and it is destroyed. Recursive: a final release may release objects
// that acquire and release the host again.
std::recursive_mutex& HostLifetimeMutex();

}  // namespace kivo

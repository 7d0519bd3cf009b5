// AcquireHost: the process's one host, created on first use.
#pragma once

#include "host/Host.h"
#include "host/HostInstance.h"
#include "kivo/HResult.h"

namespace kivo {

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

}  // namespace kivo

// AcquireHost and the GetHost export.
#include "exports/HostAcquisition.h"

#include <new>

#include "exports/Export.h"
#include "kivo/HResult.h"

namespace kivo {

HRESULT AcquireHost(CHost** out) {
  *out = nullptr;
  // Simultaneous first calls from several threads must build one host.
  std::lock_guard<std::recursive_mutex> lock(HostLifetimeMutex());
  if (gHOST == nullptr) {
    CHost* host = new (std::nothrow) CHost;
    if (host == nullptr) return E_OUTOFMEMORY;
    gHOST = host;
  }
  gHOST->AddRef();
  *out = gHOST;
  return S_OK;
}

}  // namespace kivo

KIVO_EXPORT HRESULT GetHost(IHost** out) {
  kivo::CHost* host = nullptr;
  HRESULT result = kivo::AcquireHost(&host);
  *out = host;
  return result;
}

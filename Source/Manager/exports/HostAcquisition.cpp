// gHOST, AcquireHost and the GetHost export.
#include "exports/HostAcquisition.h"

#include "exports/Export.h"
#include "kivo/HResult.h"

namespace kivo {

CHost* gHOST = nullptr;

HRESULT AcquireHost(CHost** out) {
  *out = nullptr;
  return E_NOTIMPL;
}

}  // namespace kivo

KIVO_EXPORT HRESULT GetHost(IHost** out) {
  kivo::CHost* host = nullptr;
  HRESULT result = kivo::AcquireHost(&host);
  *out = host;
  return result;
}

// DllGetClassObject: a class object by CLSID, through the process's host.
#include "exports/Export.h"
#include "exports/HostAcquisition.h"
#include "kivo/HResult.h"

// Any success is reported as S_OK; out is null after a failure.
KIVO_EXPORT HRESULT DllGetClassObject(const GUID* clsid, const GUID* iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (clsid == nullptr || iid == nullptr) return E_INVALIDARG;
  HRESULT result = kivo::WithHostForOneCall(
      [&](kivo::CHost& host) { return host.GetClassObject(*clsid, *iid, out); });
  return FAILED(result) ? result : S_OK;
}

// ClassObjectProvider: the platform's CoGetClassObject, for classes no module serves.
#pragma once

#include <cstdint>

#include "Platform/Seam.h"
#include "kivo/Types.h"

namespace kivo::platform {

// No platform component library exists on this port: the default provider
// knows no class. A test installs its own to stand in for one.
class ClassObjectProvider {
 public:
  // CoGetClassObject(clsid, context, serverInfo, iid, out). The default
  // nulls *out and answers REGDB_E_CLASSNOTREG.
  virtual HRESULT GetClassObject(const GUID& clsid, uint32_t context, void* serverInfo,
                                 const GUID& iid, void** out) = 0;

 protected:
  ~ClassObjectProvider() = default;
};

}  // namespace kivo::platform

// The registration slots (RegisterModule, RegisterClass, FindClassModule) and a library's pass.
#include "common/OutOfMemoryResult.h"
#include "host/Host.h"
#include "host/ModuleCreation.h"
#include "kivo/HResult.h"
#include "registry/ClassModuleLookup.h"
#include "registry/ClassRegistration.h"
#include "registry/ModuleRegistration.h"

namespace kivo {

// One pass of the module's Register in `mode` (nonzero registers). The
// module object lives for the pass only; the library is not kept.
HRESULT CHost::RegisterLibrary(void* library, int8_t mode) {
  IModule* module = nullptr;
  HRESULT result = CreateModuleObject(library, *this, &module);
  if (FAILED(result)) return result;
  registration.Begin(mode, library);
  module->Register();
  module->Release();
  return S_OK;
}

HRESULT CHost::RegisterModule(uint32_t, const GUID* moduleId, uint32_t version,
                              const char16_t* name) {
  if (moduleId == nullptr || name == nullptr) return E_POINTER;
  return OutOfMemoryResult(
      [&] { return RegisterModuleInPass(registration, *moduleId, version, name); });
}

HRESULT CHost::RegisterClass(uint32_t, const GUID* clsid, uint32_t version, const char16_t* name) {
  if (clsid == nullptr || name == nullptr) return E_POINTER;
  return OutOfMemoryResult(
      [&] { return RegisterClassInPass(registration, *clsid, version, name); });
}

HRESULT CHost::FindClassModule(const GUID* clsid, GUID* moduleId) {
  if (clsid == nullptr || moduleId == nullptr) return E_POINTER;
  return OutOfMemoryResult([&] { return LookUpClassModule(*clsid, moduleId); });
}

}  // namespace kivo

// ModuleRegistration: the module entries and the host's RegisterModule.
#include "registry/ModuleRegistration.h"

#include "host/Host.h"
#include "kivo/HResult.h"
#include "registry/LibraryPath.h"
#include "registry/RegistrationEntry.h"
#include "registry/RegistryLayout.h"

namespace kivo {

bool AcceptModuleVersion(const GUID& moduleId, uint32_t version) {
  return AcceptEntryVersion(kModulesKey, moduleId, version);
}

HRESULT WriteModuleEntry(void* library, const GUID& moduleId, uint32_t version,
                         const char16_t* name) {
  RegistryText path;
  if (!GetLibraryPath(library, &path)) return KIVO_E_CANNOT_REGISTER;
  return WriteEntry(kModulesKey, moduleId, path.c_str(), version, name);
}

HRESULT RemoveModuleEntry(const GUID& moduleId, uint32_t version) {
  return RemoveEntry(kModulesKey, moduleId, version);
}

// The identifier is recorded before the version gate, so the classes that
// follow in the pass name this module even when its entry stays as it was.
HRESULT CHost::RegisterModule(uint32_t, const GUID* moduleId, uint32_t version,
                              const char16_t* name) {
  if (moduleId == nullptr || name == nullptr) return E_POINTER;
  if (registrationMode == 0) return RemoveModuleEntry(*moduleId, version);
  regModuleIdStorage = *moduleId;
  regModuleId = &regModuleIdStorage;
  if (!AcceptModuleVersion(*moduleId, version)) return S_OK;
  return WriteModuleEntry(regLibrary, *moduleId, version, name);
}

}  // namespace kivo

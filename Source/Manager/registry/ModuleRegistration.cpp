// ModuleRegistration: the module entries, and RegisterModule within a pass.
#include "registry/ModuleRegistration.h"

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
HRESULT RegisterModuleInPass(RegistrationPass& pass, const GUID& moduleId, uint32_t version,
                             const char16_t* name) {
  if (!pass.Registers()) return RemoveModuleEntry(moduleId, version);
  pass.NameModule(moduleId);
  if (!AcceptModuleVersion(moduleId, version)) return S_OK;
  return WriteModuleEntry(pass.Library(), moduleId, version, name);
}

}  // namespace kivo

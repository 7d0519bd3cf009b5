// ClassRegistration: the class entries, and RegisterClass within a pass.
#include "registry/ClassRegistration.h"

#include "kivo/HResult.h"
#include "registry/GuidText.h"
#include "registry/RegistrationEntry.h"
#include "registry/RegistryLayout.h"

namespace kivo {

bool AcceptClassVersion(const GUID& clsid, uint32_t version) {
  return AcceptEntryVersion(kClassesKey, clsid, version);
}

HRESULT WriteClassEntry(const GUID& moduleId, const GUID& clsid, uint32_t version,
                        const char16_t* name) {
  return WriteEntry(kClassesKey, clsid, GuidToText(moduleId).c_str(), version, name);
}

HRESULT RemoveClassEntry(const GUID& clsid, uint32_t version) {
  return RemoveEntry(kClassesKey, clsid, version);
}

// In register mode the class goes to the module of the pass's last
// RegisterModule; without one there is no module to name, so nothing is
// written.
HRESULT RegisterClassInPass(const RegistrationPass& pass, const GUID& clsid, uint32_t version,
                            const char16_t* name) {
  if (!pass.Registers()) return RemoveClassEntry(clsid, version);
  if (pass.ModuleId() == nullptr) return KIVO_E_CANNOT_REGISTER;
  if (!AcceptClassVersion(clsid, version)) return S_OK;
  return WriteClassEntry(*pass.ModuleId(), clsid, version, name);
}

}  // namespace kivo

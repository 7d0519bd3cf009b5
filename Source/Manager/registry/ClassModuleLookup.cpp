// ClassModuleLookup: from a class to its module, and from a module to its path.
#include "registry/ClassModuleLookup.h"

#include "kivo/HResult.h"
#include "registry/ConsistentRead.h"
#include "registry/GuidText.h"
#include "registry/KeyPaths.h"
#include "registry/RegistryLayout.h"
#include "registry/RegistryValues.h"

namespace kivo {

using platform::HKEY_LOCAL_MACHINE;

namespace {

// A class entry names its module by braced text, each brace optional. An
// identifier with no class entry but a module entry is its own module.
HRESULT FindModuleOf(const GUID& clsid, GUID* moduleId) {
  GuidText text = GuidToText(clsid);
  ScopedKey classKey(OpenKeyPath(HKEY_LOCAL_MACHINE, {kClassesKey, text.c_str()}, KEY_READ));
  if (!classKey) {
    ScopedKey moduleKey(OpenKeyPath(HKEY_LOCAL_MACHINE, {kModulesKey, text.c_str()}, KEY_READ));
    if (!moduleKey) return REGDB_E_CLASSNOTREG;
    *moduleId = clsid;
    return S_OK;
  }
  RegistryText value;
  if (FAILED(ReadKeyStringValue(classKey.get(), kDefaultValue, &value))) return REGDB_E_CLASSNOTREG;
  std::u16string_view module = value.view();
  if (!module.empty() && module.front() == u'{') module.remove_prefix(1);
  if (!module.empty() && module.back() == u'}') module.remove_suffix(1);
  return ParseGuidText(module, moduleId) != 0 ? REGDB_E_CLASSNOTREG : S_OK;
}

}  // namespace

HRESULT ReadModulePath(const GUID& moduleId, RegistryText* path) {
  GuidText text = GuidToText(moduleId);
  HRESULT result =
      ReadStringValue(HKEY_LOCAL_MACHINE, {kModulesKey, text.c_str(), kDefaultValue}, path);
  return FAILED(result) ? REGDB_E_CLASSNOTREG : S_OK;
}

// The lookups see one state of the registry, and pay for one read
// transaction.
HRESULT LookUpClassModule(const GUID& clsid, GUID* moduleId) {
  return ReadConsistently(REGDB_E_CLASSNOTREG, [&] { return FindModuleOf(clsid, moduleId); });
}

}  // namespace kivo

// Class resolution and object creation by CLSID.
#include "Platform/ClassObjectProvider.h"
#include "common/RequiredPointers.h"
#include "host/ClassCache.h"
#include "host/ClassFactoryAdapter.h"
#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {
namespace {

// CLSCTX_INPROC_SERVER: the platform is asked for an in-process class object.
constexpr uint32_t kInProcessServer = 1;

// A module that makes an object is in use again: the next FreeUnusedModules
// must not consider it, so its mark (if any) is dropped.
void MarkModuleInUse(TypedGrowArray<IModule*>& unusedModules, const IModule* module) {
  for (uint16_t index = 0; index < unusedModules.Count(); ++index) {
    IModule** entry = unusedModules.ElementAt(index);
    if (*entry == module) {
      *entry = nullptr;
      return;
    }
  }
}

}  // namespace

// Cache first; then the registration store names the module, which is found
// among the loaded ones or loaded. Only successes are cached.
HRESULT CHostBase::ResolveModule(const GUID& clsid, IModule** module) {
  if (IModule* cached = FindCachedModule(classCache, clsid)) {
    *module = cached;
    return S_OK;
  }
  GUID moduleId{};
  HRESULT result = FindClassModule(&clsid, &moduleId);
  if (FAILED(result)) return result;
  result = GetModuleById(moduleId, module);
  if (FAILED(result)) return result;
  if (classCache == nullptr) classCache = NewClassCache();
  if (classCache != nullptr) CacheModule(classCache, clsid, *module);
  return S_OK;
}

// The first record with the identifier decides: its module, or a fresh load
// when that module was unloaded.
HRESULT CHostBase::GetModuleById(const GUID& moduleId, IModule** module) {
  for (uint16_t index = 0; index < loadedModules.Count(); ++index) {
    const ModuleRecord* record = loadedModules.ElementAt(index);
    if (record->moduleId == moduleId) {
      if (record->module == nullptr) break;
      *module = record->module;
      return S_OK;
    }
  }
  return LoadModule(&moduleId, module);
}

// Resolution that fails may succeed after one rescan; HandleMissingClass
// allows that once per host. A final failure other than out of memory is
// reported to the user by class name.
HRESULT CHostBase::CreateInstance(const GUID& clsid, IUnknown* outer, const GUID& iid, void** out) {
  if (out == nullptr || IsNullReference(&clsid) || IsNullReference(&iid)) return E_POINTER;
  *out = nullptr;
  HRESULT result;
  for (;;) {
    IModule* module = nullptr;
    result = ResolveModule(clsid, &module);
    if (SUCCEEDED(result)) {
      result = module->CreateInstance(clsid, outer, iid, out);
      if (SUCCEEDED(result)) {
        MarkModuleInUse(unusedModules, module);
      } else {
        module->AddRef();
        module->Release();
      }
      break;
    }
    result = HandleMissingClass(result, &clsid, outer, &iid, out);
    if (result != S_FALSE) break;
  }
  if (FAILED(result) && result != E_OUTOFMEMORY) ReportMissingClass(clsid);
  return result;
}

// Unregistered classes go to the platform, guarded so that a platform that
// calls back into DllGetClassObject for the same class is answered at once.
HRESULT CHostBase::GetClassObject(const GUID& clsid, const GUID& iid, void** out) {
  if (out == nullptr || IsNullReference(&clsid) || IsNullReference(&iid)) return E_POINTER;
  *out = nullptr;
  IModule* module = nullptr;
  HRESULT result = ResolveModule(clsid, &module);
  if (FAILED(result)) {
    if (result != REGDB_E_CLASSNOTREG) return result;
    if (platformLookupGuard != 0) {
      platformLookupGuard = 0;
      return REGDB_E_CLASSNOTREG;
    }
    platformLookupGuard = 1;
    return platform::Seam<platform::ClassObjectProvider>::Get().GetClassObject(
        clsid, kInProcessServer, nullptr, iid, out);
  }
  result = module->GetClassObject(clsid, iid, out);
  if (result == E_NOTIMPL) result = CClassFactoryAdapter::Create(module, clsid, iid, out);
  module->AddRef();
  module->Release();
  return result;
}

}  // namespace kivo

// Class resolution and object creation by CLSID.
#include "Platform/ClassObjectProvider.h"
#include "common/RequiredPointers.h"
#include "host/ClassFactoryAdapter.h"
#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {
namespace {

// CLSCTX_INPROC_SERVER: the platform is asked for an in-process class object.
constexpr uint32_t kInProcessServer = 1;

}  // namespace

// Cache first; then the registration store names the module, which is found
// among the loaded ones or loaded. Only successes are cached.
HRESULT CHostBase::ResolveModule(const GUID& clsid, IModule** module) {
  if (IModule* cached = modules.CachedModule(clsid)) {
    *module = cached;
    return S_OK;
  }
  GUID moduleId{};
  HRESULT result = FindClassModule(&clsid, &moduleId);
  if (FAILED(result)) return result;
  result = GetModuleById(moduleId, module);
  if (FAILED(result)) return result;
  modules.Cache(clsid, *module);
  return S_OK;
}

// The first record with the identifier decides: its module, or a fresh load
// when that module was unloaded.
HRESULT CHostBase::GetModuleById(const GUID& moduleId, IModule** module) {
  if (const ModuleRecord* record = modules.FindRecord(moduleId);
      record != nullptr && record->module != nullptr) {
    *module = record->module;
    return S_OK;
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
        // In use again: the next FreeUnusedModules must not consider it.
        modules.MarkInUse(module);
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

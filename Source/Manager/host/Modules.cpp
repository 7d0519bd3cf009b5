// Module loading, registration passes and the unused-module protocol.
#include "Platform/DynamicLibrary.h"
#include "host/ClassCache.h"
#include "host/Host.h"
#include "kivo/Guids.h"
#include "kivo/HResult.h"
#include "registry/ClassModuleLookup.h"

namespace kivo {
namespace {

// The platform's last errors that mean out of memory.
constexpr unsigned kNotEnoughMemory = 8;
constexpr unsigned kOutOfMemory = 14;

platform::DynamicLibrary& Libraries() { return platform::Seam<platform::DynamicLibrary>::Get(); }

}  // namespace

// Asks the library's _CreateModule for its module object.
HRESULT CHostBase::CreateModuleObject(void* library, IModule** out) {
  auto create =
      reinterpret_cast<CreateModuleFunction>(Libraries().Lookup(library, u"_CreateModule"));
  if (create == nullptr) return KIVO_E_NO_CREATE_MODULE;
  *out = nullptr;
  HRESULT result = create(this, &IID_IModule, reinterpret_cast<void**>(out));
  if (FAILED(result)) return result;
  // A success without an object would be called through a null pointer.
  if (*out == nullptr) return E_FAIL;
  return S_OK;
}

// One pass of the module's Register in `mode` (nonzero registers). The
// module object lives for the pass only; the library is not kept.
HRESULT CHost::RegisterLibrary(void* library, int8_t mode) {
  IModule* module = nullptr;
  HRESULT result = CreateModuleObject(library, &module);
  if (FAILED(result)) return result;
  registration.Begin(mode, library);
  module->Register();
  module->Release();
  return S_OK;
}

uint32_t CHostBase::CountLoadedModules() {
  uint32_t loaded = 0;
  for (uint16_t index = 0; index < loadedModules.Count(); ++index) {
    if (loadedModules.ElementAt(index)->module != nullptr) ++loaded;
  }
  return loaded;
}

// A module is listed at most once. An entry nulled by CreateInstance is
// taken again, so a module that makes and drops objects in a loop does not
// grow the list until it is full (and its later marks are lost).
HRESULT CHostBase::MarkModuleUnused(IModule* module) {
  if (module == nullptr) return S_FALSE;
  uint16_t freeIndex = unusedModules.Count();
  for (uint16_t index = 0; index < unusedModules.Count(); ++index) {
    IModule* listed = *unusedModules.ElementAt(index);
    if (listed == module) return S_FALSE;
    if (listed == nullptr && freeIndex == unusedModules.Count()) freeIndex = index;
  }
  (void)unusedModules.Set(freeIndex, module);
  return S_FALSE;
}

// Releases each module that declared itself unused; those whose count
// reaches zero leave the class cache and are unloaded. A module's Release
// may call back here: the nested call only counts.
uint32_t CHostBase::FreeUnusedModules() {
  if (freeInProgress != 0) return CountLoadedModules();
  freeInProgress = 1;
  AddRef();  // a module's Release may drop the last outside reference
  for (uint16_t index = 0; index < unusedModules.Count(); ++index) {
    IModule* module = *unusedModules.ElementAt(index);
    if (module == nullptr) continue;
    if (module->Release() != 0) {
      module->AddRef();  // still in use: give the record its reference back
      continue;
    }
    ForgetModule(classCache, module);
    UnloadModule(module);
  }
  unusedModules.Clear();
  freeInProgress = 0;
  uint32_t loaded = CountLoadedModules();
  Release();
  return loaded;
}

// Always loads, replacing the record of the identifier if there is one;
// class resolution calls it only for identifiers without a loaded module.
HRESULT CHost::LoadModule(const GUID* moduleId, IModule** out) {
  RegistryText path;
  HRESULT result = ReadModulePath(*moduleId, &path);
  if (FAILED(result)) return result;
  void* library = Libraries().Load(path.c_str());
  if (library == nullptr) {
    unsigned error = Libraries().LastError();
    return error == kNotEnoughMemory || error == kOutOfMemory ? E_OUTOFMEMORY
                                                              : KIVO_E_LIBRARY_NOT_LOADED;
  }
  result = CreateModuleObject(library, out);
  if (FAILED(result)) {
    Libraries().Free(library);
    return result;
  }
  uint16_t index = 0;
  while (index < loadedModules.Count() &&
         !(loadedModules.ElementAt(index)->moduleId == *moduleId)) {
    ++index;
  }
  // A record that cannot be stored leaves the module loaded but untracked.
  (void)loadedModules.Set(index, ModuleRecord{*out, *moduleId, library});
  return S_OK;
}

// Frees the library of the record holding module; the module object itself
// has been released already (FreeUnusedModules).
HRESULT CHost::UnloadModule(IModule* module) {
  if (module == nullptr) return S_OK;
  for (uint16_t index = 0; index < loadedModules.Count(); ++index) {
    ModuleRecord* record = loadedModules.ElementAt(index);
    if (record->module != module) continue;
    Libraries().Free(record->library);
    record->library = nullptr;
    record->module = nullptr;
    break;
  }
  return S_OK;
}

}  // namespace kivo

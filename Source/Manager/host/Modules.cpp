// Module loading and registration passes.
#include "Platform/DynamicLibrary.h"
#include "common/OutOfMemoryResult.h"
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

// Always loads (the loader's paths are C++ strings: out of memory is a
// result), replacing the record of the identifier if there is one;
// class resolution calls it only for identifiers without a loaded module.
HRESULT CHost::LoadModule(const GUID* moduleId, IModule** out) {
  return OutOfMemoryResult([&] {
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
    // A record that cannot be stored leaves the module loaded but untracked.
    (void)modules.Track(ModuleRecord{*out, *moduleId, library});
    return S_OK;
  });
}

}  // namespace kivo

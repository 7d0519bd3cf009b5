// ModuleCreation: the entry looked up through the loader service.
#include "host/ModuleCreation.h"

#include "Platform/DynamicLibrary.h"
#include "kivo/Guids.h"
#include "kivo/HResult.h"

namespace kivo {

HRESULT CreateModuleObject(void* library, IHost& host, IModule** out) {
  auto create = reinterpret_cast<CreateModuleFunction>(
      platform::Seam<platform::DynamicLibrary>::Get().Lookup(library, u"_CreateModule"));
  // Test the result before using `*out`: it keeps its old value when the entry is missing, and
  // after a failing call it holds whatever the entry left there.
  if (create == nullptr) return KIVO_E_NO_CREATE_MODULE;
  *out = nullptr;
  HRESULT result = create(&host, &IID_IModule, reinterpret_cast<void**>(out));
  if (FAILED(result)) return result;
  if (*out == nullptr) return E_FAIL;
  return S_OK;
}

}  // namespace kivo

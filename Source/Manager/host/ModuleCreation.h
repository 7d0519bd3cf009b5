// ModuleCreation: a loaded library's module object, from its _CreateModule.
#pragma once

#include "kivo/IHost.h"
#include "kivo/IModule.h"

namespace kivo {

// Asks the library's _CreateModule for its module object, made for `host`.
// KIVO_E_NO_CREATE_MODULE without the entry; E_FAIL for a success without
// an object, which would be called through a null pointer.
HRESULT CreateModuleObject(void* library, IHost& host, IModule** out);

}  // namespace kivo

// The functions libKivo.so (Kivo.dll on Windows) exports, for C and C++.
#pragma once

#include <stdint.h>

#include "kivo/Types.h"

struct IHost;

#ifdef __cplusplus
extern "C" {
#endif

// Library entry; runs at load with reason 1 and the library's own handle.
int32_t DllMain(void* module, uint32_t reason, void* reserved);
// Hands out the process's host with one reference the caller owns.
HRESULT GetHost(struct IHost** out);
// S_OK when no host exists, else S_FALSE; frees unused modules first.
HRESULT DllCanUnloadNow(void);
HRESULT DllGetClassObject(const GUID* clsid, const GUID* iid, void** out);
// Registers (flag's low byte nonzero) or unregisters the calling module.
HRESULT ModuleRegisterMe(void* module, uint32_t flag);
HRESULT RescanModules(void);
HRESULT DllRegisterServer(void);
HRESULT DllUnregisterServer(void);

#ifdef __cplusplus
}
#endif

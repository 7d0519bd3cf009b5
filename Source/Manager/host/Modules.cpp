// Module loading, registration passes and the unused-module protocol.
#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {

uint32_t CHostBase::FreeUnusedModules() { return CountLoadedModules(); }
HRESULT CHostBase::MarkModuleUnused(IModule*) { return S_FALSE; }
HRESULT CHostBase::CreateModuleObject(void*, IModule**) { return E_NOTIMPL; }
HRESULT CHostBase::RegisterLibrary(void*, int8_t) { return E_NOTIMPL; }
uint32_t CHostBase::CountLoadedModules() { return 0; }
HRESULT CHost::LoadModule(const GUID*, IModule**) { return E_NOTIMPL; }
HRESULT CHost::UnloadModule(IModule*) { return S_OK; }

}  // namespace kivo

// Host utility services: memory, clock, memory figures and alerts.
#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {

// Answers the host's utility calls without doing any work. Every call with an HRESULT returns
// E_NOTIMPL and writes nothing through its pointers, so a caller has to test the result before it
// uses an output. Both alert calls drop their arguments and return, so execution goes on after
// AlertAndBreak. No state is kept, and the calls can come in any order.
void CHostBase::AlertAndBreak(uint32_t, uint32_t, uint32_t, const char*) {}
// The difference between two readings is 0.
uint32_t CHostBase::GetTicks() { return 0; }
HRESULT CHost::Alloc(void**, uint32_t) { return E_NOTIMPL; }
HRESULT CHost::Realloc(void**, uint32_t) { return E_NOTIMPL; }
HRESULT CHost::MemMove(void*, const void*, uint32_t) { return E_NOTIMPL; }
HRESULT CHost::MemFill(void*, const uint8_t*, uint32_t) { return E_NOTIMPL; }
HRESULT CHost::Free(void**) { return E_NOTIMPL; }
HRESULT CHost::HandleAlloc(void**, uint32_t) { return E_NOTIMPL; }
HRESULT CHost::HandleRealloc(void**, uint32_t) { return E_NOTIMPL; }
HRESULT CHost::HandleWrite(void*, uint32_t, const void*, uint32_t) { return E_NOTIMPL; }
HRESULT CHost::HandleLock(void*, void**) { return E_NOTIMPL; }
HRESULT CHost::HandleUnlock(void*) { return E_NOTIMPL; }
HRESULT CHost::HandleFree(void**) { return E_NOTIMPL; }
HRESULT CHost::SetDeviceTime(IDate*) { return E_NOTIMPL; }
HRESULT CHost::Reserved33(uint32_t, uint32_t*) { return E_NOTIMPL; }
HRESULT CHost::GetTotalMemory(uint32_t*) { return E_NOTIMPL; }
HRESULT CHost::GetFreeMemory(uint32_t*) { return E_NOTIMPL; }
HRESULT CHost::GetTotalMemory2(uint32_t*) { return E_NOTIMPL; }
HRESULT CHost::GetFreeMemory2(uint32_t*) { return E_NOTIMPL; }
void CHost::Alert(const void*, int8_t, int8_t) {}

}  // namespace kivo

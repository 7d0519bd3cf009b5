// The host's string creation slots.
#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {

HRESULT CHostBase::CreateNarrowString(const char*, IString**) { return E_NOTIMPL; }
HRESULT CHostBase::CreateWideString(const char16_t*, IString**) { return E_NOTIMPL; }

}  // namespace kivo

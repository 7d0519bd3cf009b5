// Class declarations and the missing-class report.
#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {

HRESULT CHostBase::DeclareClass(uint32_t, const char16_t*, const GUID*, uint32_t) { return S_OK; }
void CHostBase::ReportMissingClass(const GUID&) {}
void CHostBase::ClearDeclaredClasses() { declaredClasses.Clear(); }

}  // namespace kivo

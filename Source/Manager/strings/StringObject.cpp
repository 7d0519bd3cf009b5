// String object lifetime, capacity and the in-place width conversions.
#include "strings/StringObject.h"

#include "kivo/HResult.h"

namespace kivo {

HRESULT CStringObject::QueryInterface(const GUID&, void**) { return E_NOTIMPL; }
uint32_t CStringObject::AddRef() { return ++refCount; }
uint32_t CStringObject::Release() { return --refCount; }
uint32_t CStringObject::GetLength() { return length; }
void* CStringObject::EnsureCapacity(uint32_t, uint32_t) { return nullptr; }
HRESULT CStringObject::Widen() { return E_NOTIMPL; }
HRESULT CStringObject::Narrow() { return E_NOTIMPL; }
bool CStringObject::NeedsWide(const char16_t*, uint32_t) { return false; }
bool CStringObject::NeedsWide(const char16_t*) { return false; }
HRESULT CStringObject::Reserve(uint32_t, uint32_t) { return E_NOTIMPL; }
HRESULT CStringObject::Compact() { return E_NOTIMPL; }

}  // namespace kivo

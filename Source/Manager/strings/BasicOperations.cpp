// The simple string operations: clear, clone, buffer access, characters, substrings.
#include "kivo/HResult.h"
#include "strings/StringObject.h"

namespace kivo {

HRESULT CStringObject::Clear() { return E_NOTIMPL; }
HRESULT CStringObject::Clone(IString**) { return E_NOTIMPL; }
HRESULT CStringObject::GetBuffer(const void**, uint8_t*) { return E_NOTIMPL; }
HRESULT CStringObject::LockBuffer(char16_t**, uint32_t) { return E_NOTIMPL; }
HRESULT CStringObject::UnlockBuffer(uint32_t, uint32_t) { return E_NOTIMPL; }
HRESULT CStringObject::SetChar(uint32_t, uint32_t) { return E_NOTIMPL; }
uint32_t CStringObject::GetChar(uint32_t) { return 0; }
HRESULT CStringObject::Substring(uint32_t, uint32_t, IString**) { return E_NOTIMPL; }

}  // namespace kivo

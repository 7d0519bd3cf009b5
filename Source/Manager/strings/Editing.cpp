// Assign, prepend, append, insert, remove, replace and fill.
#include "kivo/HResult.h"
#include "strings/StringObject.h"

namespace kivo {

HRESULT CStringObject::Assign(IString*, uint32_t, uint32_t) { return E_NOTIMPL; }
HRESULT CStringObject::Prepend(IString*, uint32_t, uint32_t) { return E_NOTIMPL; }
HRESULT CStringObject::Append(IString*, uint32_t, uint32_t) { return E_NOTIMPL; }
HRESULT CStringObject::Insert(uint32_t, IString*, uint32_t, uint32_t) { return E_NOTIMPL; }
HRESULT CStringObject::Remove(uint32_t, uint32_t) { return E_NOTIMPL; }
HRESULT CStringObject::Replace(uint32_t, uint32_t, IString*, uint32_t, uint32_t) {
  return E_NOTIMPL;
}
HRESULT CStringObject::AssignText(const void*, uint32_t, uint32_t, uint32_t) { return E_NOTIMPL; }
HRESULT CStringObject::PrependText(const void*, uint32_t, uint32_t, uint32_t) { return E_NOTIMPL; }
HRESULT CStringObject::AppendText(const void*, uint32_t, uint32_t, uint32_t) { return E_NOTIMPL; }
HRESULT CStringObject::InsertText(uint32_t, const void*, uint32_t, uint32_t, uint32_t) {
  return E_NOTIMPL;
}
HRESULT CStringObject::ReplaceText(uint32_t, uint32_t, const void*, uint32_t, uint32_t, uint32_t) {
  return E_NOTIMPL;
}
HRESULT CStringObject::Fill(const char16_t*, uint32_t) { return E_NOTIMPL; }

}  // namespace kivo

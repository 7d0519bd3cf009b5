// Character-set, substring and text searches.
#include "kivo/HResult.h"
#include "strings/StringObject.h"

namespace kivo {

HRESULT CStringObject::FindFirstOf(const char16_t*, uint32_t, uint32_t, uint32_t*) {
  return E_NOTIMPL;
}
HRESULT CStringObject::FindFirstNotOf(const char16_t*, uint32_t, uint32_t, uint32_t*) {
  return E_NOTIMPL;
}
HRESULT CStringObject::FindLastOf(const char16_t*, uint32_t, uint32_t, uint32_t*) {
  return E_NOTIMPL;
}
HRESULT CStringObject::FindLastNotOf(const char16_t*, uint32_t, uint32_t, uint32_t*) {
  return E_NOTIMPL;
}
HRESULT CStringObject::Find(IString*, uint32_t, uint32_t, uint32_t*) { return E_NOTIMPL; }
HRESULT CStringObject::FindText(const void*, uint32_t, uint32_t, uint32_t, uint32_t*) {
  return E_NOTIMPL;
}

}  // namespace kivo

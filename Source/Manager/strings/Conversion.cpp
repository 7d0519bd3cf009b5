// Copying a string's characters out to 16-bit and 8-bit buffers.
#include "kivo/HResult.h"
#include "strings/StringObject.h"

namespace kivo {

HRESULT CStringObject::CopyToWide(char16_t*, uint32_t, uint32_t, uint32_t*) { return E_NOTIMPL; }
HRESULT CStringObject::CopyToNarrow(char*, uint32_t, uint32_t, uint32_t*, const char*) {
  return E_NOTIMPL;
}

}  // namespace kivo

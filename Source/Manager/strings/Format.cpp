// Format: printf-like output into a string object.
#include "kivo/HResult.h"
#include "strings/StringObject.h"

namespace kivo {

HRESULT CStringObject::Format(const char16_t*, const uintptr_t*) { return E_NOTIMPL; }

}  // namespace kivo

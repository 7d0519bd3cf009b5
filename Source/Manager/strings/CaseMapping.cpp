// Upper- and lower-case mapping in place.
#include "kivo/HResult.h"
#include "strings/StringObject.h"

namespace kivo {

HRESULT CStringObject::ChangeCase(uint32_t) { return E_NOTIMPL; }

}  // namespace kivo

// ChangeCase: upper- or lower-case mapping of every character in place.
#include "kivo/HResult.h"
#include "strings/CaseTable.h"
#include "strings/StringObject.h"

namespace kivo {

HRESULT CStringObject::ChangeCase(uint32_t upper) {
  const CaseTable& table = upper != 0 ? kUpperCase : kLowerCase;
  if (isWide) {
    char16_t* chars = WideChars();
    for (uint32_t i = 0; i < length; ++i) chars[i] = table.Map(chars[i]);
  } else {
    auto* chars = reinterpret_cast<uint8_t*>(NarrowChars());
    for (uint32_t i = 0; i < length; ++i) chars[i] = table.narrow[chars[i]];
  }
  return S_OK;
}

}  // namespace kivo

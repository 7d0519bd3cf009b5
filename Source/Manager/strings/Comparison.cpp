// Ordinal comparison of two string objects.
#include "kivo/HResult.h"
#include "strings/StringObject.h"

namespace kivo {

int32_t CStringObject::Compare(IString*, uint32_t) { return 0; }

}  // namespace kivo

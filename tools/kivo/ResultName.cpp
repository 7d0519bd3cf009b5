// ResultName: the result codes of kivo/HResult.h by name.
#include "ResultName.h"

#include <cstdio>

#include "kivo/HResult.h"

namespace kivo::tool {

// Turns result codes into text through a fixed table: one function finds the name, the other puts
// the hexadecimal value before it. The names are string literals, so a returned pointer stays
// valid for the whole run.
const char* ResultName(HRESULT result) {
  struct Known {
    HRESULT code;
    const char* name;
  };
// The # operator takes the argument as it is spelled, before any macro expansion, so the name
// matches the source even where a code is itself a macro.
#define KIVO_KNOWN(code) \
  { code, #code }
  static constexpr Known kKnown[] = {
      KIVO_KNOWN(S_OK),
      KIVO_KNOWN(S_FALSE),
      KIVO_KNOWN(E_NOTIMPL),
      KIVO_KNOWN(E_NOINTERFACE),
      KIVO_KNOWN(E_POINTER),
      KIVO_KNOWN(E_FAIL),
      KIVO_KNOWN(E_OUTOFMEMORY),
      KIVO_KNOWN(E_INVALIDARG),
      KIVO_KNOWN(E_UNEXPECTED),
      KIVO_KNOWN(CLASS_E_NOAGGREGATION),
      KIVO_KNOWN(REGDB_E_CLASSNOTREG),
      KIVO_KNOWN(KIVO_E_NOTHING_TO_REMOVE),
      KIVO_KNOWN(KIVO_E_CANNOT_REGISTER),
      KIVO_KNOWN(KIVO_E_LIBRARY_NOT_LOADED),
      KIVO_KNOWN(KIVO_E_NO_CREATE_MODULE),
      KIVO_KNOWN(KIVO_E_CANNOT_NARROW),
  };
#undef KIVO_KNOWN
  for (const Known& known : kKnown) {
    if (known.code == result) return known.name;
  }
  return nullptr;
}

std::string ResultText(HRESULT result) {
  // Ten characters and the terminator are needed ("0x80040154"), so 16 is enough for any 32-bit
  // code.
  char value[16];
  std::snprintf(value, sizeof value, "0x%08X", static_cast<unsigned>(result));
  const char* name = ResultName(result);
  return name != nullptr ? std::string(value) + " " + name : std::string(value);
}

}  // namespace kivo::tool

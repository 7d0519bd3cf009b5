// ResultName: an HRESULT as the tool prints it, by name and value.
#pragma once

#include <string>

#include "kivo/Types.h"

namespace kivo::tool {

// The name of a known result code ("REGDB_E_CLASSNOTREG"), or null.
const char* ResultName(HRESULT result);
// "0x80040154 REGDB_E_CLASSNOTREG", or the value alone for an unknown code.
std::string ResultText(HRESULT result);

}  // namespace kivo::tool

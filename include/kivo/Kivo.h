// Everything an application or module needs, in C or C++: interfaces,
// identifiers, results, exports.
#pragma once

#include "kivo/Exports.h"
#include "kivo/Guids.h"
#include "kivo/HResult.h"
#include "kivo/IDate.h"
#include "kivo/IHost.h"
#include "kivo/IModule.h"
#include "kivo/IString.h"
#include "kivo/IUnknown.h"
#include "kivo/Types.h"

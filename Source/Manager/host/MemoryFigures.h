// MemoryFigures: the physical memory the host reports, total and available.
#pragma once

#include <cstdint>

#include "kivo/Types.h"

namespace kivo {

HRESULT ReadTotalMemory(uint32_t* bytes);
HRESULT ReadFreeMemory(uint32_t* bytes);

}  // namespace kivo

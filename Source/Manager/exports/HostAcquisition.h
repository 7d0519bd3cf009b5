// gHOST and AcquireHost: the process's one host, created on first use.
#pragma once

#include "host/Host.h"

namespace kivo {

// The process's host, or null while none exists. Holds no reference.
extern CHost* gHOST;

// Stores the host, created if needed, with one reference the caller owns.
HRESULT AcquireHost(CHost** out);

}  // namespace kivo

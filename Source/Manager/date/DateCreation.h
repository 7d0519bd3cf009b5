// DateCreation: the host's two date creation slots.
#pragma once

#include "date/Date.h"
#include "kivo/IDate.h"
#include "kivo/IHost.h"

namespace kivo {

// CreateDate (slot 29): fields out of range give E_FAIL with the holder
// untouched; otherwise the holder loses what it held and then holds a new
// date on `host` (S_OK) or null (E_OUTOFMEMORY).
HRESULT CreateDateOf(IHost* host, const DateFields& fields, IDate** out);
// CreateCurrentDate (slot 30): the same for the clock's local time.
HRESULT CreateCurrentDateOf(IHost* host, IDate** out);

}  // namespace kivo

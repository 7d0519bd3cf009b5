// CBindingCalls: what CBindingCalls.c does through the C tables, callable
// from the C++ tests that check the results.
#pragma once

#include <stdint.h>

#include "kivo/Types.h"

struct IHost;

#ifdef __cplusplus
extern "C" {
#endif

// A new string of `first` with `second` appended, copied into `out`
// (`capacity` characters with the NUL); its length in `length`.
HRESULT CAppendStrings(struct IHost* host, const char16_t* first, const char16_t* second,
                       char16_t* out, uint32_t capacity, uint32_t* length);
// The day of the week of a new date object, read from a clone of it.
HRESULT CDayOfWeek(struct IHost* host, uint32_t year, uint32_t month, uint32_t day,
                   uint32_t* dayOfWeek);
// A string asked for IUnknown (expected to answer) and for IDate (expected
// to refuse with `*dateResult`).
HRESULT CQueryString(struct IHost* host, HRESULT* dateResult);
// The host's version, from the last slot of its table.
HRESULT CHostVersion(uint32_t* major, uint32_t* minor, uint32_t* build);

#ifdef __cplusplus
}
#endif

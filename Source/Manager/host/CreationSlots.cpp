// The slots that make strings and dates, forwarded to strings/ and date/.
#include "date/DateCreation.h"
#include "host/Host.h"
#include "strings/StringCreation.h"

namespace kivo {

// Each method hands its arguments on with the host as the first one, by reference for strings and
// by pointer for dates, and returns the callee's result unchanged.
HRESULT CHostBase::CreateNarrowString(const char* text, IString** out) {
  return CreateNarrowStringOf(*this, text, out);
}

HRESULT CHostBase::CreateWideString(const char16_t* text, IString** out) {
  return CreateWideStringOf(*this, text, out);
}

HRESULT CHostBase::CreateDate(uint32_t year, uint32_t month, uint32_t day, uint32_t hour,
                              uint32_t minute, uint32_t second, uint32_t millisecond, IDate** out) {
  // The values fill DateFields by position, so their order here must match its order.
  return CreateDateOf(this, DateFields{year, month, day, hour, minute, second, millisecond}, out);
}

HRESULT CHostBase::CreateCurrentDate(IDate** out) { return CreateCurrentDateOf(this, out); }

}  // namespace kivo

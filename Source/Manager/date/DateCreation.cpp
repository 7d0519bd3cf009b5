// DateCreation: the host's CreateDate and CreateCurrentDate slots.
#include "date/DateCreation.h"

#include "Platform/Clock.h"
#include "common/ReferenceHolder.h"
#include "date/Calendar.h"
#include "date/Date.h"
#include "kivo/HResult.h"

namespace kivo {
namespace {

// Unsigned comparisons, so that negative values passed as 32 bits fail.
bool AreValidFields(const DateFields& fields) {
  return fields.year <= kLastDateYear &&
         IsValidMonthDay(static_cast<int32_t>(fields.year), fields.month, fields.day) &&
         fields.hour <= 23 && fields.minute <= 59 && fields.second <= 59 &&
         fields.millisecond <= 999;
}

}  // namespace

// Behind both slots: checks the fields (0x80004005, out untouched), releases
// what out holds, then stores a new date (S_OK) or null (0x8007000E).
HRESULT CreateDateOf(IHost* host, const DateFields& fields, IDate** out) {
  if (out == nullptr) return E_POINTER;
  if (!AreValidFields(fields)) return E_FAIL;
  ReleaseHeld(out);
  *out = CDate::New(host, fields);
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CreateCurrentDateOf(IHost* host, IDate** out) {
  platform::SystemTime now{};
  platform::Seam<platform::Clock>::Get().LocalTime(&now);
  return CreateDateOf(
      host,
      DateFields{now.year, now.month, now.day, now.hour, now.minute, now.second, now.milliseconds},
      out);
}

}  // namespace kivo

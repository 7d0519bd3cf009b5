// CDate's operations: fields, local and universal time, weekday, day of year, copies.
#include "date/Date.h"

#include <new>

#include "Platform/Clock.h"
#include "common/ReferenceHolder.h"
#include "common/RequiredPointers.h"
#include "date/Calendar.h"
#include "date/DateRecords.h"
#include "kivo/Guids.h"
#include "kivo/HResult.h"

namespace kivo {
namespace {

// 100-ns intervals in a minute.
constexpr int64_t kFileTimeTicksPerMinute = 600'000'000;

// Every getter writes through this, so a caller can pass null for the parts it does not need and
// still get S_OK.
void StoreIfWanted(uint32_t* out, uint32_t value) {
  if (out != nullptr) *out = value;
}

}  // namespace

// The casts narrow without a check, so the fields must already be in range. The object takes its
// own reference to the host here, and Release gives it back.
CDate::CDate(IHost* owner, const DateFields& fields)
    : year(static_cast<uint16_t>(fields.year)),
      millisecond(static_cast<uint16_t>(fields.millisecond)),
      month(static_cast<uint8_t>(fields.month)),
      day(static_cast<uint8_t>(fields.day)),
      hour(static_cast<uint8_t>(fields.hour)),
      minute(static_cast<uint8_t>(fields.minute)),
      second(static_cast<uint8_t>(fields.second)),
      host(owner) {
  host->AddRef();
}

CDate* CDate::New(IHost* host, const DateFields& fields) {
  void* memory = TakeDateRecord();
  if (memory == nullptr) return nullptr;
  // A kept block still holds an earlier date's bytes, so the constructor and the member defaults
  // must set every member. When no block is available, New returns before the host gains a
  // reference.
  return new (memory) CDate(host, fields);
}

HRESULT CDate::QueryInterface(const GUID& iid, void** out) {
  if (out == nullptr || IsNullReference(&iid)) return E_POINTER;
  if (!(iid == IID_IUnknown) && !(iid == IID_IDate)) return E_NOINTERFACE;
  *out = static_cast<IDate*>(this);
  AddRef();
  return S_OK;
}

uint32_t CDate::AddRef() { return ++refCount; }

uint32_t CDate::Release() {
  if (--refCount != 0) return refCount;
  // The order matters. The host pointer is saved first, because once KeepDateRecord has the block
  // another date may take it or the heap may free it. The host is released last, after this
  // object's last use.
  IHost* owner = host;
  this->~CDate();
  KeepDateRecord(this);
  owner->Release();
  return 0;
}

HRESULT CDate::SetDate(int32_t newYear, int32_t newMonth, int32_t newDay) {
  // -1 keeps the current part, and the merged date is then checked as a whole. On 2024-02-29,
  // SetDate(2023, -1, -1) fails because February 2023 has 28 days. Other negative months and days
  // become huge unsigned values and fail the range check.
  int32_t y = newYear == -1 ? year : newYear;
  uint32_t m = newMonth == -1 ? month : static_cast<uint32_t>(newMonth);
  uint32_t d = newDay == -1 ? day : static_cast<uint32_t>(newDay);
  if (y < 0 || static_cast<uint32_t>(y) > kLastDateYear || !IsValidMonthDay(y, m, d)) {
    return E_FAIL;
  }
  // Nothing is stored until all three parts have passed, so a refused call leaves the old date.
  // isUniversal stays as it was.
  year = static_cast<uint16_t>(y);
  month = static_cast<uint8_t>(m);
  day = static_cast<uint8_t>(d);
  return S_OK;
}

HRESULT CDate::GetDate(uint32_t* outYear, uint32_t* outMonth, uint32_t* outDay) {
  StoreIfWanted(outYear, year);
  StoreIfWanted(outMonth, month);
  StoreIfWanted(outDay, day);
  return S_OK;
}

HRESULT CDate::SetTime(int32_t newHour, int32_t newMinute, int32_t newSecond,
                       int32_t newMillisecond) {
  // All upper limits are tested before the first store, so a failure changes nothing. Any negative
  // part means "keep": SetTime(-1, 30, -1, -1) turns 10:15:20.500 into 10:30:20.500.
  if (newHour > 23 || newMinute > 59 || newSecond > 59 || newMillisecond > 999) return E_FAIL;
  if (newHour >= 0) hour = static_cast<uint8_t>(newHour);
  if (newMinute >= 0) minute = static_cast<uint8_t>(newMinute);
  if (newSecond >= 0) second = static_cast<uint8_t>(newSecond);
  if (newMillisecond >= 0) millisecond = static_cast<uint16_t>(newMillisecond);
  isUniversal = 0;
  return S_OK;
}

HRESULT CDate::GetTime(uint32_t* outHour, uint32_t* outMinute, uint32_t* outSecond,
                       uint32_t* outMillisecond) {
  StoreIfWanted(outHour, hour);
  StoreIfWanted(outMinute, minute);
  StoreIfWanted(outSecond, second);
  StoreIfWanted(outMillisecond, millisecond);
  return S_OK;
}

HRESULT CDate::SetUniversalTime(int32_t newHour, int32_t newMinute, int32_t newSecond,
                                int32_t newMillisecond) {
  HRESULT result = SetTime(newHour, newMinute, newSecond, newMillisecond);
  if (FAILED(result)) return result;
  // Must follow SetTime, which clears the flag on success. On failure SetTime has not touched the
  // flag, so it keeps its old value.
  isUniversal = 1;
  return S_OK;
}

HRESULT CDate::ToUniversalTime() {
  // The flag guards against applying the bias twice. It changes only after a successful shift, so
  // that it keeps matching the stored fields.
  if (isUniversal == 1) return S_FALSE;
  HRESULT result = AdjustForTimeZone(1);
  if (SUCCEEDED(result)) isUniversal = 1;
  return result;
}

HRESULT CDate::ToLocalTime() {
  if (isUniversal == 0) return S_FALSE;
  HRESULT result = AdjustForTimeZone(0);
  if (SUCCEEDED(result)) isUniversal = 0;
  return result;
}

HRESULT CDate::GetDayOfWeek(uint32_t* dayOfWeek) {
  // For 2000-01-01 the day number is 730120, which leaves 6 when divided by 7: a Saturday.
  StoreIfWanted(dayOfWeek, DayOfWeek(DayNumber(year, month, day)));
  return S_OK;
}

HRESULT CDate::GetDayOfYear(uint32_t* dayOfYear) {
  StoreIfWanted(dayOfYear, DayOfYear(year, month, day));
  return S_OK;
}

HRESULT CDate::Clone(IDate** out) {
  if (out == nullptr) return E_POINTER;
  CDate* copy = New(host, DateFields{year, month, day, hour, minute, second, millisecond});
  if (copy == nullptr) return E_OUTOFMEMORY;
  // New starts every date as local, so this call only carries the flag over. The values are this
  // date's own, already in range.
  if (isUniversal == 1) copy->SetUniversalTime(hour, minute, second, millisecond);
  // `this` may be what *out holds: nothing of it is read after this.
  StoreOwned(out, static_cast<IDate*>(copy));
  return S_OK;
}

HRESULT CDate::AdjustForTimeZone(uint32_t toUniversal) {
  platform::Clock& clock = platform::Seam<platform::Clock>::Get();
  int32_t bias = 0;
  if (!clock.TimeZoneBias(&bias)) return E_FAIL;
  // The shift goes through a single tick count so that carries reach the day, month and year. With
  // a bias of -60 minutes, local 2024-01-01 00:30 becomes universal 2023-12-31 23:30.
  platform::SystemTime fields{year, month, 0, day, hour, minute, second, millisecond};
  uint64_t time = 0;
  if (!platform::SystemTimeToFileTime(fields, &time)) return E_FAIL;
  // Unsigned so that a shift before 1601 wraps to a time the conversion refuses.
  uint64_t offset = static_cast<uint64_t>(int64_t{bias} * kFileTimeTicksPerMinute);
  time = toUniversal != 0 ? time + offset : time - offset;
  if (!platform::FileTimeToSystemTime(time, &fields)) return E_FAIL;
  // Every step that can fail lies above, which is what keeps the fields intact on failure.
  year = fields.year;
  month = static_cast<uint8_t>(fields.month);
  day = static_cast<uint8_t>(fields.day);
  hour = static_cast<uint8_t>(fields.hour);
  minute = static_cast<uint8_t>(fields.minute);
  second = static_cast<uint8_t>(fields.second);
  millisecond = fields.milliseconds;
  return S_OK;
}

}  // namespace kivo

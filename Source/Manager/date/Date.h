// CDate: the date object behind IDate, a Gregorian date and time of day to the millisecond.
#pragma once

#include <cstdint>

#include "kivo/IDate.h"
#include "kivo/IHost.h"

namespace kivo {

// The seven fields a date is made from, as the host's creation slot takes them.
struct DateFields {
  uint32_t year;
  uint32_t month;
  uint32_t day;
  uint32_t hour;
  uint32_t minute;
  uint32_t second;
  uint32_t millisecond;
};

// The last year a date can hold; later years are refused, not cut to 16 bits.
inline constexpr uint32_t kLastDateYear = 0xFFFF;

class CDate final : public IDate {
 public:
  // A new date from the heap service with one reference, holding one on `host`;
  // null when no memory is left. The fields must be valid.
  static CDate* New(IHost* host, const DateFields& fields);

  HRESULT QueryInterface(const GUID& iid, void** out) override;              // 0
  uint32_t AddRef() override;                                                // 1
  uint32_t Release() override;                                               // 2
  HRESULT SetDate(int32_t year, int32_t month, int32_t day) override;        // 3
  HRESULT GetDate(uint32_t* year, uint32_t* month, uint32_t* day) override;  // 4
  HRESULT SetTime(int32_t hour, int32_t minute, int32_t second,
                  int32_t millisecond) override;  // 5
  HRESULT GetTime(uint32_t* hour, uint32_t* minute, uint32_t* second,
                  uint32_t* millisecond) override;  // 6
  HRESULT SetUniversalTime(int32_t hour, int32_t minute, int32_t second,
                           int32_t millisecond) override;  // 7
  HRESULT ToUniversalTime() override;                      // 8
  HRESULT ToLocalTime() override;                          // 9
  HRESULT GetDayOfWeek(uint32_t* dayOfWeek) override;      // 10
  HRESULT GetDayOfYear(uint32_t* dayOfYear) override;      // 11
  HRESULT Clone(IDate** out) override;                     // 12
  // Shifts the fields by the zone's bias, local to universal when
  // toUniversal is nonzero, else back. Leaves isUniversal to the caller and
  // every field as it was on failure.
  virtual HRESULT AdjustForTimeZone(uint32_t toUniversal);  // 13

 private:
  CDate(IHost* host, const DateFields& fields);
  ~CDate() = default;

  uint16_t refCount = 1;
  uint16_t year;
  uint16_t millisecond;
  uint8_t month;
  uint8_t day;
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
  uint8_t isUniversal = 0;
  IHost* host;
};

}  // namespace kivo

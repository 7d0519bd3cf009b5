// IDate: a reference-counted calendar date and time of day, local or universal.
#pragma once

#include <stdint.h>

#include "kivo/IUnknown.h"

// Signed setters take a negative value (or -1 for the date fields) as
// "keep the stored value". Getters skip null out-pointers.
struct IDate : IUnknown {
  virtual HRESULT SetDate(int32_t year, int32_t month, int32_t day) = 0;        // 3
  virtual HRESULT GetDate(uint32_t* year, uint32_t* month, uint32_t* day) = 0;  // 4
  virtual HRESULT SetTime(int32_t hour, int32_t minute, int32_t second,
                          int32_t millisecond) = 0;  // 5
  virtual HRESULT GetTime(uint32_t* hour, uint32_t* minute, uint32_t* second,
                          uint32_t* millisecond) = 0;  // 6
  virtual HRESULT SetUniversalTime(int32_t hour, int32_t minute, int32_t second,
                                   int32_t millisecond) = 0;  // 7
  virtual HRESULT ToUniversalTime() = 0;                      // 8
  virtual HRESULT ToLocalTime() = 0;                          // 9
  // 0 is Sunday, 6 Saturday.
  virtual HRESULT GetDayOfWeek(uint32_t* dayOfWeek) = 0;  // 10
  virtual HRESULT GetDayOfYear(uint32_t* dayOfYear) = 0;  // 11
  virtual HRESULT Clone(IDate** out) = 0;                 // 12

 protected:
  ~IDate() = default;
};

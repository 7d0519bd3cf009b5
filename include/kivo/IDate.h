// IDate: a reference-counted calendar date and time of day, local or universal.
#pragma once

#include <stdint.h>

#include "kivo/IUnknown.h"

#ifdef __cplusplus
// Signed setters take a negative value (or -1 for the date fields) as
// "keep the stored value". Getters skip null out-pointers.
struct IDate : IUnknown {
  // A negative field is left as it was: SetDate(-1, 3, -1) changes the month to 3 and keeps the
  // year and the day. This needs signed fields, while GetDate hands them out unsigned.
  virtual HRESULT SetDate(int32_t year, int32_t month, int32_t day) = 0;        // 3
  virtual HRESULT GetDate(uint32_t* year, uint32_t* month, uint32_t* day) = 0;  // 4
  virtual HRESULT SetTime(int32_t hour, int32_t minute, int32_t second,
                          int32_t millisecond) = 0;  // 5
  virtual HRESULT GetTime(uint32_t* hour, uint32_t* minute, uint32_t* second,
                          uint32_t* millisecond) = 0;  // 6
  virtual HRESULT SetUniversalTime(int32_t hour, int32_t minute, int32_t second,
                                   int32_t millisecond) = 0;  // 7
  // There is no out-parameter, so the outcome of the conversion stays in this object. Call Clone
  // first when the unconverted value is still needed.
  virtual HRESULT ToUniversalTime() = 0;                      // 8
  virtual HRESULT ToLocalTime() = 0;                          // 9
  // 0 is Sunday, 6 Saturday.
  virtual HRESULT GetDayOfWeek(uint32_t* dayOfWeek) = 0;  // 10
  virtual HRESULT GetDayOfYear(uint32_t* dayOfYear) = 0;  // 11
  virtual HRESULT Clone(IDate** out) = 0;                 // 12

 protected:
  // Protected and not virtual: deleting through an IDate pointer does not compile, so an object
  // ends through its reference count, and the destructor adds no entry to the table that C code
  // reads.
  ~IDate() = default;
};
#else
typedef struct IDate {
  const struct IDateTable* table;
} IDate;
#endif

// The same slots for C.
typedef struct IDateTable {
  // Takes slots 0 to 2, which is why SetDate below is 3. The order must match the C++ methods
  // exactly; a slot moved on one side makes C callers reach another method.
  KIVO_UNKNOWN_SLOTS(IDate);
  HRESULT (*SetDate)(IDate* self, int32_t year, int32_t month, int32_t day);        // 3
  HRESULT (*GetDate)(IDate* self, uint32_t* year, uint32_t* month, uint32_t* day);  // 4
  HRESULT(*SetTime)
  (IDate* self, int32_t hour, int32_t minute, int32_t second, int32_t millisecond);  // 5
  HRESULT(*GetTime)
  (IDate* self, uint32_t* hour, uint32_t* minute, uint32_t* second, uint32_t* millisecond);  // 6
  HRESULT(*SetUniversalTime)
  (IDate* self, int32_t hour, int32_t minute, int32_t second, int32_t millisecond);  // 7
  HRESULT (*ToUniversalTime)(IDate* self);                                           // 8
  HRESULT (*ToLocalTime)(IDate* self);                                               // 9
  HRESULT (*GetDayOfWeek)(IDate* self, uint32_t* dayOfWeek);                         // 10
  HRESULT (*GetDayOfYear)(IDate* self, uint32_t* dayOfYear);                         // 11
  HRESULT (*Clone)(IDate* self, IDate** out);                                        // 12
} IDateTable;

#ifndef __cplusplus
#define IDate_SetDate(self, ...) ((self)->table->SetDate((self), __VA_ARGS__))
#define IDate_GetDate(self, ...) ((self)->table->GetDate((self), __VA_ARGS__))
#define IDate_SetTime(self, ...) ((self)->table->SetTime((self), __VA_ARGS__))
#define IDate_GetTime(self, ...) ((self)->table->GetTime((self), __VA_ARGS__))
#define IDate_SetUniversalTime(self, ...) ((self)->table->SetUniversalTime((self), __VA_ARGS__))
// Has no variadic part because an empty __VA_ARGS__ would leave a stray comma after self. Like the
// other macros it names self twice, so pass an expression without side effects.
#define IDate_ToUniversalTime(self) ((self)->table->ToUniversalTime(self))
#define IDate_ToLocalTime(self) ((self)->table->ToLocalTime(self))
#define IDate_GetDayOfWeek(self, ...) ((self)->table->GetDayOfWeek((self), __VA_ARGS__))
#define IDate_GetDayOfYear(self, ...) ((self)->table->GetDayOfYear((self), __VA_ARGS__))
#define IDate_Clone(self, ...) ((self)->table->Clone((self), __VA_ARGS__))
#endif

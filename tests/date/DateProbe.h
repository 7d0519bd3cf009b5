// Test helpers for date objects: a host for the test, and a date's fields read at once.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <tuple>

#include "HostTest.h"
#include "kivo/Kivo.h"

namespace kivo::test {

// Every field of a date, comparable and printable.
struct DateValue {
  uint32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  friend bool operator==(const DateValue&, const DateValue&) = default;
  friend std::ostream& operator<<(std::ostream& out, const DateValue& v) {
    return out << v.year << '-' << v.month << '-' << v.day << ' ' << v.hour << ':' << v.minute
               << ':' << v.second << '.' << v.millisecond;
  }
};

inline DateValue ReadDate(IDate* date) {
  DateValue v{};
  EXPECT_EQ(date->GetDate(&v.year, &v.month, &v.day), S_OK);
  EXPECT_EQ(date->GetTime(&v.hour, &v.minute, &v.second, &v.millisecond), S_OK);
  return v;
}

// The process's host for the test, and dates made from fields.
class DateTest : public HostTest {
 protected:
  // A new date with one reference, or a failed assertion.
  IDate* MakeDate(const DateValue& v) {
    IDate* date = nullptr;
    EXPECT_EQ(
        host->CreateDate(v.year, v.month, v.day, v.hour, v.minute, v.second, v.millisecond, &date),
        S_OK)
        << v;
    return date;
  }
};

}  // namespace kivo::test

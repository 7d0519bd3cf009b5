// Test helpers for date objects: a host for the test, and a date's fields read at once.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string_view>
#include <tuple>

#include "HostTest.h"
#include "TestEnvironment.h"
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

// Runs `checks` with `tz` as the time zone, and says whether they ran. POSIX
// reads TZ as the program runs. Windows takes the system's zone, which Wine
// derives from TZ as a program starts: there the checks run only in the
// zone the program started in (tests/date/CMakeLists.txt starts it in each
// zone the checks ask for).
template <class Checks>
bool InZone(const char* tz, const Checks& checks) {
#ifdef _WIN32
  const char* started = std::getenv("TZ");
  if (started == nullptr || std::string_view(started) != tz) return false;
  checks();
#else
  ScopedEnvironment zone("TZ", tz);
  checks();
#endif
  return true;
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

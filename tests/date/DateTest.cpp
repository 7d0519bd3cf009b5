// Date objects through the host: validation, fields, setters, calendar answers, copies.
#include <gtest/gtest.h>

#include "DateProbe.h"

namespace kivo::test {
namespace {

TEST_F(DateTest, CreationAcceptsLeapDaysOfLeapYearsOnly) {
  struct Case {
    uint32_t year;
    HRESULT expected;
  } cases[] = {{2004, S_OK}, {2000, S_OK}, {0, S_OK}, {2003, E_FAIL}, {1900, E_FAIL}};
  // Year 0 counts as a leap year, as 2000 does, because 400 divides both. 1900 is divisible by 100
  // but not by 400, so it has no 29 February.
  for (const Case& c : cases) {
    IDate* date = nullptr;
    EXPECT_EQ(host->CreateDate(c.year, 2, 29, 0, 0, 0, 0, &date), c.expected) << c.year;
    // A refused date leaves the variable null, so there is something to release only after
    // success.
    if (date != nullptr) date->Release();
  }
}

TEST_F(DateTest, CreationRefusesEveryFieldOutOfRange) {
  // Converts to 0xFFFFFFFF, so a negative number passed to these unsigned parameters shows up as
  // one far too large.
  const uint32_t negative = static_cast<uint32_t>(-1);
  // Each row has a single bad field, so no other check can hide a missing one. 31 April tests the
  // day against its month rather than against a fixed 31.
  const DateValue cases[] = {
      {2004, 0, 1, 0, 0, 0, 0},        {2004, 13, 1, 0, 0, 0, 0},   {2004, 1, 0, 0, 0, 0, 0},
      {2004, 4, 31, 0, 0, 0, 0},       {2004, 1, 1, 24, 0, 0, 0},   {2004, 1, 1, 0, 60, 0, 0},
      {2004, 1, 1, 0, 0, 60, 0},       {2004, 1, 1, 0, 0, 0, 1000}, {2004, negative, 1, 0, 0, 0, 0},
      {2004, 1, negative, 0, 0, 0, 0}, {65536, 1, 1, 0, 0, 0, 0},   {negative, 1, 1, 0, 0, 0, 0},
  };
  for (const DateValue& v : cases) {
    IDate* date = nullptr;
    EXPECT_EQ(
        host->CreateDate(v.year, v.month, v.day, v.hour, v.minute, v.second, v.millisecond, &date),
        E_FAIL)
        << v;
    EXPECT_EQ(date, nullptr);
  }
}

TEST_F(DateTest, CreationKeepsTheWholeRangeOfEveryField) {
  // The two ends of the range: the largest value of each field, then year 0 with the smallest.
  for (const DateValue& v : {DateValue{65535, 12, 31, 23, 59, 59, 999}, DateValue{0, 1, 1}}) {
    IDate* date = MakeDate(v);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(ReadDate(date), v);
    date->Release();
  }
}

TEST_F(DateTest, CreationReplacesTheHeldDateOnlyOnSuccess) {
  IDate* held = MakeDate({2004, 4, 10});
  held->AddRef();  // our own reference, to watch the holder's
  IDate* holder = held;
  EXPECT_EQ(host->CreateDate(2004, 4, 31, 0, 0, 0, 0, &holder), E_FAIL);
  EXPECT_EQ(holder, held);
  // MakeDate gave one reference and the test added another, so 3 here means the failed call
  // released nothing.
  EXPECT_EQ(held->AddRef(), 3u);
  held->Release();

  EXPECT_EQ(host->CreateDate(2005, 1, 2, 3, 4, 5, 6, &holder), S_OK);
  ASSERT_NE(holder, held);
  EXPECT_EQ(ReadDate(holder), (DateValue{2005, 1, 2, 3, 4, 5, 6}));
  // The successful call released the holder's reference, so this one is the last.
  EXPECT_EQ(held->Release(), 0u);
  holder->Release();
}

TEST_F(DateTest, NullOutVariablesAreRefused) {
  EXPECT_EQ(host->CreateDate(2004, 1, 1, 0, 0, 0, 0, nullptr), E_POINTER);
  EXPECT_EQ(host->CreateCurrentDate(nullptr), E_POINTER);
  IDate* date = MakeDate({2004, 1, 1});
  EXPECT_EQ(date->QueryInterface(IID_IDate, nullptr), E_POINTER);
  EXPECT_EQ(date->Clone(nullptr), E_POINTER);
  date->Release();
}

TEST_F(DateTest, ADateHoldsItsHostAndItsOwnCount) {
  // `before` already includes the reference taken here, which the last line of the test gives
  // back.
  uint32_t before = host->AddRef();
  IDate* date = MakeDate({2004, 1, 1});
  // One of the two is the date's reference to its host, the other comes from this very call.
  EXPECT_EQ(host->AddRef(), before + 2);
  EXPECT_EQ(date->AddRef(), 2u);
  EXPECT_EQ(date->Release(), 1u);
  EXPECT_EQ(date->Release(), 0u);
  // The date gave its host reference back when its own count reached 0. Only the extra AddRef is
  // left to undo, which returns the count to `before`.
  EXPECT_EQ(host->Release(), before);
  host->Release();
}

TEST_F(DateTest, QueryInterfaceAnswersItsTwoIdentifiers) {
  IDate* date = MakeDate({2004, 1, 1});
  for (const GUID& iid : {IID_IDate, IID_IUnknown}) {
    void* out = nullptr;
    EXPECT_EQ(date->QueryInterface(iid, &out), S_OK);
    EXPECT_EQ(out, date);
    // Gives back the reference that the successful query added.
    date->Release();
  }
  // Its own address serves as a recognizable non-null value, so writing null on failure would be
  // noticed too.
  void* untouched = &untouched;
  EXPECT_EQ(date->QueryInterface(IID_IHost, &untouched), E_NOINTERFACE);
  EXPECT_EQ(untouched, &untouched);
  // The count reaches 0 only if the refused query added no reference.
  EXPECT_EQ(date->Release(), 0u);
}

TEST_F(DateTest, GettersSkipNullOutPointers) {
  IDate* date = MakeDate({2004, 1, 1});
  EXPECT_EQ(date->GetDate(nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(date->GetTime(nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(date->GetDayOfWeek(nullptr), S_OK);
  EXPECT_EQ(date->GetDayOfYear(nullptr), S_OK);
  uint32_t month = 0;
  // A null pointer skips only its own field: the month is still delivered between two nulls.
  EXPECT_EQ(date->GetDate(nullptr, &month, nullptr), S_OK);
  EXPECT_EQ(month, 1u);
  date->Release();
}

// Only -1 means keep; other negative values are refused. The check applies to the combined date:
// {-1, -1, 31} fails because the kept month is April, while {-1, 2, -1} gives 10 February.
TEST_F(DateTest, SetDateKeepsFieldsGivenAsMinusOneAndRefusesTheRest) {
  struct Case {
    int32_t year, month, day;
    HRESULT expected;
    DateValue after;
  } cases[] = {
      {-1, -1, 31, E_FAIL, {2004, 4, 10, 8, 30}},     // April has 30 days
      {-1, 2, -1, S_OK, {2004, 2, 10, 8, 30}},        //
      {-1, -5, 1, E_FAIL, {2004, 4, 10, 8, 30}},      //
      {-1, 1, -3, E_FAIL, {2004, 4, 10, 8, 30}},      //
      {2003, 2, 29, E_FAIL, {2004, 4, 10, 8, 30}},    //
      {-2, 1, 1, E_FAIL, {2004, 4, 10, 8, 30}},       // no year before 0
      {65536, 1, 1, E_FAIL, {2004, 4, 10, 8, 30}},    // nor after 65535
      {1999, -1, -1, S_OK, {1999, 4, 10, 8, 30}},     //
      {65535, 12, 31, S_OK, {65535, 12, 31, 8, 30}},  //
  };
  for (const Case& c : cases) {
    IDate* date = MakeDate({2004, 4, 10, 8, 30});
    // Marks the date universal without changing a field, so the later S_FALSE shows that SetDate
    // did not make it local.
    ASSERT_EQ(date->SetUniversalTime(-1, -1, -1, -1), S_OK);
    EXPECT_EQ(date->SetDate(c.year, c.month, c.day), c.expected)
        << c.year << ' ' << c.month << ' ' << c.day;
    EXPECT_EQ(ReadDate(date), c.after);
    // SetDate leaves the mark alone: the date is still universal.
    EXPECT_EQ(date->ToUniversalTime(), S_FALSE);
    date->Release();
  }
}

TEST_F(DateTest, SetTimeKeepsNegativeFieldsAndMarksTheDateLocal) {
  IDate* date = MakeDate({2004, 4, 10, 8, 15, 20, 250});
  ASSERT_EQ(date->SetUniversalTime(-1, -1, -1, -1), S_OK);
  // Only the minute is given, so 8:15:20.250 becomes 8:30:20.250.
  EXPECT_EQ(date->SetTime(-1, 30, -1, -1), S_OK);
  EXPECT_EQ(ReadDate(date), (DateValue{2004, 4, 10, 8, 30, 20, 250}));
  // S_FALSE means there was nothing to convert: SetTime has replaced the universal mark set above
  // with the local one.
  EXPECT_EQ(date->ToLocalTime(), S_FALSE);
  date->Release();
}

TEST_F(DateTest, TimeSettersRefuseFieldsOutOfRangeAndChangeNothing) {
  // Each row puts one field just past its largest value, with the rest at 0. Had a setter stored
  // the good fields before finding the bad one, those zeros would show in the date read back.
  const int32_t cases[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}};
  for (const auto& c : cases) {
    IDate* date = MakeDate({2004, 4, 10, 8, 15, 20, 250});
    EXPECT_EQ(date->SetTime(c[0], c[1], c[2], c[3]), E_FAIL);
    EXPECT_EQ(date->SetUniversalTime(c[0], c[1], c[2], c[3]), E_FAIL);
    EXPECT_EQ(ReadDate(date), (DateValue{2004, 4, 10, 8, 15, 20, 250}));
    // A failed SetUniversalTime does not mark the date universal.
    EXPECT_EQ(date->ToLocalTime(), S_FALSE);
    date->Release();
  }
}

// Weekdays count from Sunday as 0, and days of the year from 1. In 2004, 1 March is 31 + 29 + 1 =
// 61. Year 0 has 366 days and ends on a Sunday, so 1 January of year 1 is a Monday.
TEST_F(DateTest, DayOfWeekAndDayOfYear) {
  struct Case {
    DateValue date;
    uint32_t dayOfWeek, dayOfYear;
  } cases[] = {
      {{1, 1, 1}, 1, 1},         {{2000, 1, 1}, 6, 1},  {{2004, 2, 29}, 0, 60},
      {{2004, 7, 27}, 2, 209},   {{2004, 3, 1}, 1, 61}, {{2004, 12, 31}, 5, 366},
      {{2003, 12, 31}, 3, 365},  {{0, 12, 31}, 0, 366}, {{0, 1, 1}, 6, 1},
      {{65535, 12, 31}, 2, 365},
  };
  for (const Case& c : cases) {
    IDate* date = MakeDate(c.date);
    // No row expects 99, so a getter that returned S_OK without writing would fail the test.
    uint32_t dayOfWeek = 99, dayOfYear = 99;
    EXPECT_EQ(date->GetDayOfWeek(&dayOfWeek), S_OK);
    EXPECT_EQ(date->GetDayOfYear(&dayOfYear), S_OK);
    EXPECT_EQ(dayOfWeek, c.dayOfWeek) << c.date;
    EXPECT_EQ(dayOfYear, c.dayOfYear) << c.date;
    date->Release();
  }
}

TEST_F(DateTest, CloneCopiesFieldsAndMark) {
  for (bool universal : {false, true}) {
    IDate* date = MakeDate({2004, 4, 10, 8, 15, 20, 250});
    if (universal) {
      ASSERT_EQ(date->SetUniversalTime(-1, -1, -1, -1), S_OK);
    }
    IDate* copy = nullptr;
    ASSERT_EQ(date->Clone(&copy), S_OK);
    ASSERT_NE(copy, date);
    EXPECT_EQ(ReadDate(copy), ReadDate(date));
    // The copy's mark shows in the answer: a universal copy has nothing to convert, while a local
    // one is converted.
    EXPECT_EQ(copy->ToUniversalTime(), universal ? S_FALSE : S_OK);
    // The original goes first and reaches 0, so the copy holds no reference to it and must live on
    // alone.
    EXPECT_EQ(date->Release(), 0u);
    EXPECT_EQ(copy->Release(), 0u);
  }
}

TEST_F(DateTest, CloneIntoTheVariableHoldingTheOriginalReleasesIt) {
  IDate* date = MakeDate({2004, 4, 10});
  // No reference is added here: `holder` and `date` share the only one. Clone therefore releases
  // the object it is called on, must have copied the fields by then, and `date` may not be used
  // afterwards.
  IDate* holder = date;
  ASSERT_EQ(date->Clone(&holder), S_OK);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(ReadDate(holder), (DateValue{2004, 4, 10}));
  // The clone arrives with exactly one reference, owned by `holder`.
  EXPECT_EQ(holder->Release(), 0u);
}

TEST_F(DateTest, ConvertsByTheZoneBiasAndOnlyAcrossTheMark) {
  // Bias -60: an hour ahead.
  const bool ran = InZone("UTC-1", [&] {
    // Half past midnight on New Year's Day, so taking off one hour must carry through day, month
    // and year.
    IDate* date = MakeDate({2004, 1, 1, 0, 30});
    EXPECT_EQ(date->ToLocalTime(), S_FALSE);
    EXPECT_EQ(date->ToUniversalTime(), S_OK);
    EXPECT_EQ(ReadDate(date), (DateValue{2003, 12, 31, 23, 30}));
    // The date is already universal, so a second call must not shift it by another hour.
    EXPECT_EQ(date->ToUniversalTime(), S_FALSE);
    EXPECT_EQ(ReadDate(date), (DateValue{2003, 12, 31, 23, 30}));
    EXPECT_EQ(date->ToLocalTime(), S_OK);
    EXPECT_EQ(ReadDate(date), (DateValue{2004, 1, 1, 0, 30}));
    date->Release();
  });
  // InZone returns false only on Windows, when the program was started in a different zone.
  if (!ran) GTEST_SKIP() << "started in another zone than UTC-1";
}

TEST_F(DateTest, ConversionOutsideTheClockRangeFailsAndChangesNothing) {
  const bool ran = InZone("UTC-1", [&] {
    // In this zone going to universal time takes off an hour and going to local time adds one. So
    // 1601-01-01 00:30 would become 1600-12-31 23:30, and 30827-12-31 23:30 would become
    // 30828-01-01 00:30.
    struct Case {
      DateValue date;
      bool universal;
    } cases[] = {
        {{1601, 1, 1, 0, 30}, false},     // would land in 1600
        {{1600, 6, 1}, false},            // before the range
        {{30828, 1, 1}, true},            // after it
        {{30827, 12, 31, 23, 30}, true},  // would land in 30828
    };
    for (const Case& c : cases) {
      IDate* date = MakeDate(c.date);
      if (c.universal) {
        ASSERT_EQ(date->SetUniversalTime(-1, -1, -1, -1), S_OK);
      }
      // Picks the direction that leaves the date's current mark, since the other would answer
      // S_FALSE without reaching the range check.
      EXPECT_EQ(c.universal ? date->ToLocalTime() : date->ToUniversalTime(), E_FAIL) << c.date;
      EXPECT_EQ(ReadDate(date), c.date);
      // The mark is unchanged: converting the same way fails again, not S_FALSE.
      EXPECT_EQ(c.universal ? date->ToLocalTime() : date->ToUniversalTime(), E_FAIL);
      date->Release();
    }
  });
  if (!ran) GTEST_SKIP() << "started in another zone than UTC-1";
}

}  // namespace
}  // namespace kivo::test

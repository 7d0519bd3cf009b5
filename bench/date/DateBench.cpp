// Date objects beside std::chrono: making a checked date, and its day of the week.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "kivo/Kivo.h"

namespace {

using namespace std::chrono;

// Times making and releasing an IDate, and asking one for its weekday, against std::chrono and a
// shared_ptr record doing comparable work. The loops walk the same sample from Days(), fetched
// before timing starts, so a difference comes from the work and not from the dates. Benchmarks
// that need the library take its host through HostHolder, also outside the timed loop.
struct Day {
  uint32_t year, month, day;
};

// The same 4096 dates, years 1 to 9999, for every benchmark.
const std::vector<Day>& Days() {
  static const std::vector<Day> sample = [] {
    // The fixed seed repeats the same sequence on each run.
    std::mt19937 engine(27);
    // Drawing day counts instead of separate fields makes each result a real date, with no 30
    // February to reject. The range runs from -719162 to 2932896, counted from 1970-01-01.
    std::uniform_int_distribution<int> number(
        sys_days{year{1} / 1 / 1}.time_since_epoch().count(),
        sys_days{year{9999} / 12 / 31}.time_since_epoch().count());
    std::vector<Day> result;
    for (int i = 0; i < 4096; ++i) {
      year_month_day ymd{sys_days{days{number(engine)}}};
      result.push_back(
          {static_cast<uint32_t>(int{ymd.year()}), unsigned{ymd.month()}, unsigned{ymd.day()}});
    }
    return result;
  }();
  return sample;
}

// Owns the reference GetHost hands out and releases it when the benchmark function returns.
class HostHolder {
 public:
  HostHolder() { GetHost(&host); }
  ~HostHolder() { host->Release(); }
  IHost* host = nullptr;
};

void CreateDateAndRelease(benchmark::State& state) {
  HostHolder holder;
  const std::vector<Day>& days = Days();
  size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index without a division: 4095 is followed by 0, as 4096 & 4095 is 0. It
    // fits only a sample of exactly 4096 days.
    const Day& d = days[i++ & 4095];
    IDate* date = nullptr;
    holder.host->CreateDate(d.year, d.month, d.day, 12, 30, 15, 500, &date);
    benchmark::DoNotOptimize(date);
    // Inside the loop, so the time covers both making and releasing the object.
    date->Release();
  }
}
BENCHMARK(CreateDateAndRelease);

// The usual alternative: a checked calendar date and a time of day on the heap.
void ChronoDateOnTheHeap(benchmark::State& state) {
  const std::vector<Day>& days = Days();
  size_t i = 0;
  for (auto _ : state) {
    const Day& d = days[i++ & 4095];
    year_month_day ymd{year{static_cast<int>(d.year)}, month{d.month}, day{d.day}};
    // The sample holds only valid dates, so what is measured here is the cost of the check.
    if (!ymd.ok()) state.SkipWithError("invalid date");
    auto* date = new sys_time<milliseconds>(sys_days{ymd} + hours{12} + minutes{30} + seconds{15} +
                                            milliseconds{500});
    benchmark::DoNotOptimize(date);
    delete date;
  }
}
BENCHMARK(ChronoDateOnTheHeap);

// A checked calendar date and time of day on the stack.
void ChronoDateOnTheStack(benchmark::State& state) {
  const std::vector<Day>& days = Days();
  size_t i = 0;
  for (auto _ : state) {
    const Day& d = days[i++ & 4095];
    year_month_day ymd{year{static_cast<int>(d.year)}, month{d.month}, day{d.day}};
    if (!ymd.ok()) state.SkipWithError("invalid date");
    // Splits the sum, 45015500 ms, back into 12, 30, 15 and 500.
    hh_mm_ss<milliseconds> time{hours{12} + minutes{30} + seconds{15} + milliseconds{500}};
    benchmark::DoNotOptimize(ymd);
    benchmark::DoNotOptimize(time);
  }
}
BENCHMARK(ChronoDateOnTheStack);

// A heap object with a shared count, holding the same seven fields, checked.
struct SevenFields {
  uint32_t year, month, day, hour, minute, second, millisecond;
};

void MakeSharedSevenFields(benchmark::State& state) {
  const std::vector<Day>& days = Days();
  size_t i = 0;
  for (auto _ : state) {
    const Day& d = days[i++ & 4095];
    const SevenFields fields{d.year, d.month, d.day, 12, 30, 15, 500};
    // The fields are unsigned, so the time of day needs upper bounds only.
    const bool valid =
        year_month_day{year{static_cast<int>(fields.year)}, month{fields.month}, day{fields.day}}
            .ok() &&
        fields.hour <= 23 && fields.minute <= 59 && fields.second <= 59 &&
        fields.millisecond <= 999;
    if (!valid) state.SkipWithError("invalid date");
    // make_shared usually puts the count and the fields into one allocation.
    auto date = std::make_shared<SevenFields>(fields);
    benchmark::DoNotOptimize(date.get());
  }
}
BENCHMARK(MakeSharedSevenFields);

void GetDayOfWeek(benchmark::State& state) {
  HostHolder holder;
  // Made ahead of the loop, so that only the weekday call is timed.
  std::vector<IDate*> dates;
  for (const Day& d : Days()) {
    IDate* date = nullptr;
    holder.host->CreateDate(d.year, d.month, d.day, 0, 0, 0, 0, &date);
    dates.push_back(date);
  }
  size_t i = 0;
  for (auto _ : state) {
    uint32_t dayOfWeek = 0;
    dates[i++ & 4095]->GetDayOfWeek(&dayOfWeek);
    benchmark::DoNotOptimize(dayOfWeek);
  }
  // Runs before `holder` is destroyed, so the dates go before this reference to the host.
  for (IDate* date : dates) date->Release();
}
BENCHMARK(GetDayOfWeek);

void ChronoWeekday(benchmark::State& state) {
  std::vector<year_month_day> dates;
  for (const Day& d : Days()) {
    dates.emplace_back(year{static_cast<int>(d.year)}, month{d.month}, day{d.day});
  }
  size_t i = 0;
  for (auto _ : state) {
    // The conversion to a day count is part of the timed work. Sunday is 0 here: 1970-01-01, a
    // Thursday, gives 4.
    unsigned dayOfWeek = weekday{sys_days{dates[i++ & 4095]}}.c_encoding();
    benchmark::DoNotOptimize(dayOfWeek);
  }
}
BENCHMARK(ChronoWeekday);

}  // namespace

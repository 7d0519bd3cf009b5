// FindText of a 12-character pattern that occurs only at the end, against basic_string::find.
#include <benchmark/benchmark.h>

#include <string>

#include "StringBenchSupport.h"

namespace {

using namespace kivo::bench;

// Texts must be at least this long: with a shorter one, size() - 12 would wrap around and substr
// would throw. The smallest length used is 100.
constexpr size_t kPatternLength = 12;

// Prose of `length` characters whose last 12 are the pattern.
std::string Haystack(int64_t length) { return Prose(static_cast<size_t>(length), 5); }

template <typename Char>
void BM_FindText_Kivo(benchmark::State& state) {
  const std::string text = Haystack(state.range(0));
  // For char16_t the string is widened here, before the timing starts, so the search alone is
  // measured.
  IString* string = MakeString<Char>(text);
  const Std<Char> pattern = Convert<Char>(text.substr(text.size() - kPatternLength));
  uint32_t position = 0;
  for (auto _ : state) {
    string->FindText(pattern.c_str(), 0, kAll, kWideFlag<Char>, &position);
    benchmark::DoNotOptimize(position);
  }
  // At length 100 the match must be at 88. An earlier match fails this check too, so a passing run
  // has searched up to the end of the text.
  if (position != text.size() - kPatternLength) state.SkipWithError("wrong position");
  string->Release();
}
template <typename Char>
void BM_FindText_Std(benchmark::State& state) {
  // The seed is fixed, so both sides search the same text for the same pattern.
  const std::string text = Haystack(state.range(0));
  const Std<Char> haystack = Convert<Char>(text);
  const Std<Char> pattern = Convert<Char>(text.substr(text.size() - kPatternLength));
  for (auto _ : state) benchmark::DoNotOptimize(haystack.find(pattern));
}

void Lengths(benchmark::internal::Benchmark* benchmark) {
  for (int64_t length : {100, 10'000, 60'000}) benchmark->Arg(length);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_FindText_Kivo, char)->Apply(Lengths);
BENCHMARK_TEMPLATE(BM_FindText_Std, char)->Apply(Lengths);
BENCHMARK_TEMPLATE(BM_FindText_Kivo, char16_t)->Apply(Lengths);
BENCHMARK_TEMPLATE(BM_FindText_Std, char16_t)->Apply(Lengths);

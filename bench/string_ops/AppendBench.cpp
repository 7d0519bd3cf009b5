// Appends of 16 characters, 16-bit text all below 256, against std::u16string's append.
#include <benchmark/benchmark.h>

#include <string>

#include "StringBenchSupport.h"

namespace {

using namespace kivo::bench;

// Must equal the length of kPiece, the 16 letters a to p, because the appends pass it as the
// number of characters to take.
constexpr uint32_t kPieceLength = 16;
const std::u16string kPiece = u"abcdefghijklmnop";

void SetCharacters(benchmark::State& state) {
  // Characters built in one round, not summed over the rounds: 6 appends give 96 and 625 give
  // 10,000.
  state.counters["characters"] = static_cast<double>(state.range(0) * kPieceLength);
}

// One string for the whole run, cleared after each round.
void BM_AppendThenClear_Kivo(benchmark::State& state) {
  IString* string = MakeString<char>("");
  const int64_t appends = state.range(0);
  for (auto _ : state) {
    // The final 1 marks the piece as 16-bit text, while the string itself was made from 8-bit
    // text.
    for (int64_t i = 0; i < appends; ++i) string->AppendText(kPiece.c_str(), 0, kPieceLength, 1);
    benchmark::DoNotOptimize(string->GetLength());
    string->Clear();
  }
  string->Release();
  SetCharacters(state);
}
// One std::u16string for the whole run: clear keeps its capacity.
void BM_AppendThenClear_Std(benchmark::State& state) {
  // Declared outside the loop, so after the first round the appends reuse the capacity already
  // grown and mostly measure copying.
  std::u16string string;
  const int64_t appends = state.range(0);
  for (auto _ : state) {
    for (int64_t i = 0; i < appends; ++i) string.append(kPiece.c_str(), kPieceLength);
    benchmark::DoNotOptimize(string.data());
    string.clear();
  }
  SetCharacters(state);
}

// A new string each round.
void BM_AppendNewString_Kivo(benchmark::State& state) {
  const int64_t appends = state.range(0);
  for (auto _ : state) {
    IString* string = MakeString<char>("");
    for (int64_t i = 0; i < appends; ++i) string->AppendText(kPiece.c_str(), 0, kPieceLength, 1);
    benchmark::DoNotOptimize(string->GetLength());
    // Releasing is part of the timed round, as the destructor of the std::u16string is in the
    // counterpart below.
    string->Release();
  }
  SetCharacters(state);
}
void BM_AppendNewString_Std(benchmark::State& state) {
  const int64_t appends = state.range(0);
  for (auto _ : state) {
    // Starts without the earlier rounds' capacity, so the cost of growing is paid again in each
    // round.
    std::u16string string;
    for (int64_t i = 0; i < appends; ++i) string.append(kPiece.c_str(), kPieceLength);
    benchmark::DoNotOptimize(string.data());
  }
  SetCharacters(state);
}

// About 100, 10,000, 16,000 and 60,000 characters.
void AppendCounts(benchmark::internal::Benchmark* benchmark) {
  for (int64_t appends : {6, 625, 1000, 3750}) benchmark->Arg(appends);
}

}  // namespace

BENCHMARK(BM_AppendThenClear_Kivo)->Apply(AppendCounts);
BENCHMARK(BM_AppendThenClear_Std)->Apply(AppendCounts);
BENCHMARK(BM_AppendNewString_Kivo)->Apply(AppendCounts);
BENCHMARK(BM_AppendNewString_Std)->Apply(AppendCounts);

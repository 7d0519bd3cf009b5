// Format("%s") of a long 8-bit text into an 8-bit string, against snprintf and {fmt}.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "kivo/Kivo.h"
#include "kivo/Ref.h"

#include <fmt/format.h>

namespace {

using kivo::Ref;

std::string Text(int64_t length) { return std::string(static_cast<size_t>(length), 'k'); }

void BM_LongText_Format(benchmark::State& state) {
  kivo::test::TempRegistry registry;
  Ref<IHost> host;
  GetHost(host.Put());
  Ref<IString> target;
  (void)host->CreateNarrowString("", target.Put());
  const std::string text = Text(state.range(0));
  const uintptr_t args[] = {reinterpret_cast<uintptr_t>(text.c_str())};
  for (auto _ : state) {
    benchmark::DoNotOptimize(target->Format(u"%s", args));
    benchmark::ClobberMemory();
  }
  if (target->GetLength() != text.size()) state.SkipWithError("wrong length");
}

// Into a buffer large enough for the result.
void BM_LongText_Snprintf(benchmark::State& state) {
  const std::string text = Text(state.range(0));
  std::vector<char> buffer(text.size() + 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(buffer.data(), buffer.size(), "%s", text.c_str()));
    benchmark::ClobberMemory();
  }
}

void Lengths(benchmark::internal::Benchmark* benchmark) {
  for (int64_t length : {100, 10'000, 60'000}) benchmark->Arg(length);
}

BENCHMARK(BM_LongText_Format)->Apply(Lengths);
BENCHMARK(BM_LongText_Snprintf)->Apply(Lengths);

// The text as a C string, measured as Format and snprintf measure it.
void BM_LongText_Fmt(benchmark::State& state) {
  const std::string text = Text(state.range(0));
  std::vector<char> buffer(text.size() + 1);
  const char* chars = text.c_str();
  for (auto _ : state) {
    benchmark::DoNotOptimize(chars);
    *fmt::format_to(buffer.data(), "{}", chars) = 0;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LongText_Fmt)->Apply(Lengths);

}  // namespace

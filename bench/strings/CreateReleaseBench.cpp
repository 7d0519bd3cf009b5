// Creating and releasing short strings: Kivo's pooled records against std::string and
// std::u16string.
#include <benchmark/benchmark.h>

#include <string>

#include "ShortTexts.h"
#include "kivo/Kivo.h"

namespace kivo::bench {
namespace {

// Holds the host for the benchmark so that every iteration uses one factory.
class HostHolder {
 public:
  HostHolder() { GetHost(&host); }
  ~HostHolder() { host->Release(); }
  IHost* host = nullptr;
};

// The text as the compiler cannot see it: measured at run time, as Kivo
// measures it behind the library boundary.
template <class Char>
const Char* Opaque(const Char* text) {
  benchmark::DoNotOptimize(text);
  return text;
}

template <const Texts& kTexts>
void KivoNarrow(benchmark::State& state) {
  HostHolder holder;
  for (auto _ : state) {
    for (const char* text : kTexts.narrow) {
      IString* string = nullptr;
      holder.host->CreateNarrowString(text, &string);
      benchmark::DoNotOptimize(string);
      string->Release();
    }
  }
  state.SetItemsProcessed(state.iterations() * kTexts.narrow.size());
}

template <const Texts& kTexts>
void KivoWideLatin1(benchmark::State& state) {
  HostHolder holder;
  for (auto _ : state) {
    for (const char16_t* text : kTexts.latin1) {
      IString* string = nullptr;
      holder.host->CreateWideString(text, &string);
      benchmark::DoNotOptimize(string);
      string->Release();
    }
  }
  state.SetItemsProcessed(state.iterations() * kTexts.latin1.size());
}

template <const Texts& kTexts>
void StdString(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* text : kTexts.narrow) {
      std::string string(Opaque(text));
      benchmark::DoNotOptimize(string.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kTexts.narrow.size());
}

template <const Texts& kTexts>
void StdU16String(benchmark::State& state) {
  for (auto _ : state) {
    for (const char16_t* text : kTexts.latin1) {
      std::u16string string(Opaque(text));
      benchmark::DoNotOptimize(string.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kTexts.latin1.size());
}

// Eight strings alive at once, then all released: the pool serves them all.
template <const Texts& kTexts>
void KivoNarrowEightLive(benchmark::State& state) {
  HostHolder holder;
  for (auto _ : state) {
    IString* strings[kTexts.narrow.size()] = {};
    for (size_t i = 0; i < kTexts.narrow.size(); ++i) {
      holder.host->CreateNarrowString(kTexts.narrow[i], &strings[i]);
    }
    benchmark::DoNotOptimize(strings);
    for (IString* string : strings) string->Release();
  }
  state.SetItemsProcessed(state.iterations() * kTexts.narrow.size());
}

template <const Texts& kTexts>
void StdU16StringEightLive(benchmark::State& state) {
  for (auto _ : state) {
    std::u16string strings[kTexts.latin1.size()];
    for (size_t i = 0; i < kTexts.latin1.size(); ++i) strings[i] = Opaque(kTexts.latin1[i]);
    benchmark::DoNotOptimize(strings);
  }
  state.SetItemsProcessed(state.iterations() * kTexts.latin1.size());
}

BENCHMARK(KivoNarrow<kLabels>);
BENCHMARK(StdString<kLabels>);
BENCHMARK(KivoWideLatin1<kLabels>);
BENCHMARK(StdU16String<kLabels>);
BENCHMARK(KivoNarrowEightLive<kLabels>);
BENCHMARK(StdU16StringEightLive<kLabels>);
BENCHMARK(KivoNarrow<kSentences>);
BENCHMARK(StdString<kSentences>);
BENCHMARK(KivoWideLatin1<kSentences>);
BENCHMARK(StdU16String<kSentences>);

}  // namespace
}  // namespace kivo::bench

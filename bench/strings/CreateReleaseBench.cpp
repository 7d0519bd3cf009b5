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

void KivoNarrow(benchmark::State& state) {
  HostHolder holder;
  for (auto _ : state) {
    for (const char* text : kNarrowTexts) {
      IString* string = nullptr;
      holder.host->CreateNarrowString(text, &string);
      benchmark::DoNotOptimize(string);
      string->Release();
    }
  }
  state.SetItemsProcessed(state.iterations() * kNarrowTexts.size());
}
BENCHMARK(KivoNarrow);

void KivoWideLatin1(benchmark::State& state) {
  HostHolder holder;
  for (auto _ : state) {
    for (const char16_t* text : kLatin1Texts) {
      IString* string = nullptr;
      holder.host->CreateWideString(text, &string);
      benchmark::DoNotOptimize(string);
      string->Release();
    }
  }
  state.SetItemsProcessed(state.iterations() * kLatin1Texts.size());
}
BENCHMARK(KivoWideLatin1);

void StdString(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* text : kNarrowTexts) {
      std::string string(text);
      benchmark::DoNotOptimize(string.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kNarrowTexts.size());
}
BENCHMARK(StdString);

void StdU16String(benchmark::State& state) {
  for (auto _ : state) {
    for (const char16_t* text : kLatin1Texts) {
      std::u16string string(text);
      benchmark::DoNotOptimize(string.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kLatin1Texts.size());
}
BENCHMARK(StdU16String);

// Eight strings alive at once, then all released: the pool serves them all.
void KivoNarrowEightLive(benchmark::State& state) {
  HostHolder holder;
  for (auto _ : state) {
    IString* strings[kNarrowTexts.size()] = {};
    for (size_t i = 0; i < kNarrowTexts.size(); ++i) {
      holder.host->CreateNarrowString(kNarrowTexts[i], &strings[i]);
    }
    benchmark::DoNotOptimize(strings);
    for (IString* string : strings) string->Release();
  }
  state.SetItemsProcessed(state.iterations() * kNarrowTexts.size());
}
BENCHMARK(KivoNarrowEightLive);

void StdU16StringEightLive(benchmark::State& state) {
  for (auto _ : state) {
    std::u16string strings[kLatin1Texts.size()];
    for (size_t i = 0; i < kLatin1Texts.size(); ++i) strings[i] = kLatin1Texts[i];
    benchmark::DoNotOptimize(strings);
  }
  state.SetItemsProcessed(state.iterations() * kLatin1Texts.size());
}
BENCHMARK(StdU16StringEightLive);

}  // namespace
}  // namespace kivo::bench

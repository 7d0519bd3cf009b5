// Bytes per string for Latin-1 text: Kivo's record and buffer against std::u16string.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "ShortTexts.h"
#include "exports/HostAcquisition.h"
#include "strings/StringFactory.h"

namespace kivo::bench {
namespace {

// Whether the string's characters live inside the object (small-string
// optimisation) rather than on the heap.
bool StoredInline(const std::u16string& string) {
  auto* object = reinterpret_cast<const char*>(&string);
  auto* data = reinterpret_cast<const char*>(string.data());
  return data >= object && data < object + sizeof string;
}

// Counters, per string averaged over the short texts: bytes asked for and
// bytes the allocator handed out (malloc_usable_size), object included.
template <const Texts& kTexts>
void KivoLatin1(benchmark::State& state) {
  CHost* host = nullptr;
  AcquireHost(&host);
  double requested = 0;
  double allocated = 0;
  for (auto _ : state) {
    requested = allocated = 0;
    // All alive at once, so that none takes over another's pooled buffer.
    CStringObject* strings[kTexts.latin1.size()];
    for (size_t i = 0; i < kTexts.latin1.size(); ++i) {
      CStringObject* string =
          host->stringFactory->CreateFromWide(kTexts.latin1[i], CStringObject::kMeasure, host);
      requested += sizeof(CStringObject) + string->capacity;
      allocated += malloc_usable_size(string) + malloc_usable_size(string->buffer);
      strings[i] = string;
    }
    benchmark::DoNotOptimize(strings);
    for (CStringObject* string : strings) string->Release();
  }
  state.counters["requested_bytes"] = requested / kTexts.latin1.size();
  state.counters["allocated_bytes"] = allocated / kTexts.latin1.size();
  host->Release();
}

template <const Texts& kTexts>
void StdU16StringLatin1(benchmark::State& state) {
  double requested = 0;
  double allocated = 0;
  for (auto _ : state) {
    requested = allocated = 0;
    for (const char16_t* text : kTexts.latin1) {
      // On the heap, as a string object that outlives its scope is.
      auto* string = new std::u16string(text);
      requested += sizeof(std::u16string);
      allocated += malloc_usable_size(string);
      if (!StoredInline(*string)) {
        requested += (string->capacity() + 1) * sizeof(char16_t);
        allocated += malloc_usable_size(string->data());
      }
      benchmark::DoNotOptimize(string);
      delete string;
    }
  }
  state.counters["requested_bytes"] = requested / kTexts.latin1.size();
  state.counters["allocated_bytes"] = allocated / kTexts.latin1.size();
}
BENCHMARK(KivoLatin1<kLabels>)->Iterations(1);
BENCHMARK(StdU16StringLatin1<kLabels>)->Iterations(1);
BENCHMARK(KivoLatin1<kSentences>)->Iterations(1);
BENCHMARK(StdU16StringLatin1<kSentences>)->Iterations(1);

}  // namespace
}  // namespace kivo::bench

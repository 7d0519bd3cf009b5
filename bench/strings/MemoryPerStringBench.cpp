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
void KivoLatin1(benchmark::State& state) {
  CHost* host = nullptr;
  AcquireHost(&host);
  double requested = 0;
  double allocated = 0;
  for (auto _ : state) {
    requested = allocated = 0;
    // All alive at once, so that none takes over another's pooled buffer.
    CStringObject* strings[kLatin1Texts.size()];
    for (size_t i = 0; i < kLatin1Texts.size(); ++i) {
      CStringObject* string =
          host->stringFactory->CreateFromWide(kLatin1Texts[i], CStringObject::kMeasure, host);
      requested += sizeof(CStringObject) + string->capacity;
      allocated += malloc_usable_size(string) + malloc_usable_size(string->buffer);
      strings[i] = string;
    }
    benchmark::DoNotOptimize(strings);
    for (CStringObject* string : strings) string->Release();
  }
  state.counters["requested_bytes"] = requested / kLatin1Texts.size();
  state.counters["allocated_bytes"] = allocated / kLatin1Texts.size();
  host->Release();
}
BENCHMARK(KivoLatin1)->Iterations(1);

void StdU16StringLatin1(benchmark::State& state) {
  double requested = 0;
  double allocated = 0;
  for (auto _ : state) {
    requested = allocated = 0;
    for (const char16_t* text : kLatin1Texts) {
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
  state.counters["requested_bytes"] = requested / kLatin1Texts.size();
  state.counters["allocated_bytes"] = allocated / kLatin1Texts.size();
}
BENCHMARK(StdU16StringLatin1)->Iterations(1);

}  // namespace
}  // namespace kivo::bench

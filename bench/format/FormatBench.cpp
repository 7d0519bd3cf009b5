// Format into a string object against snprintf into a buffer and {fmt}'s format_to.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <iterator>

#include "TestEnvironment.h"
#include "kivo/Kivo.h"
#include "kivo/Ref.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

namespace {

using kivo::Ref;

// One host and two reused targets for the whole run.
struct Targets {
  Targets() {
    // The host comes first, since both strings are created through it.
    GetHost(host.Put());
    (void)host->CreateNarrowString("", narrow.Put());
    (void)host->CreateWideString(u"\u263A", wide.Put());
  }
  // Declared first so that it exists before the constructor body asks for the host, and is
  // destroyed last, after both strings and the host have been released.
  kivo::test::TempRegistry registry;
  Ref<IHost> host;
  Ref<IString> narrow;
  Ref<IString> wide;
};

Targets& Shared() {
  // Built on the first call, which each Format benchmark makes before its loop, so the setup is
  // not timed.
  static Targets targets;
  return targets;
}

constexpr int32_t kNumber = 1234567;
constexpr int32_t kCount = 42;
const char kPlace[] = "the basket";
const char16_t kWidePlace[] = u"the \u263A basket";
// The same text once more, because the three formatters differ in character type: %S is given
// 16-bit units, while %ls and the wide {fmt} call take wchar_t.
const wchar_t kWcharPlace[] = L"the \u263A basket";
constexpr uint32_t kWords[8] = {0xDEADBEEF, 0x00C0FFEE, 0x12345678, 0x9ABCDEF0,
                                0x00000000, 0xFFFFFFFF, 0x0BADF00D, 0x8BADF00D};

// An integer alone.
void BM_Integer_Format(benchmark::State& state) {
  IString* target = Shared().narrow.Get();
  // Format takes its arguments as an array of pointer-sized slots. Going through uint32_t fills
  // the slot with the plain 32-bit pattern, with no sign extension into the upper half.
  const uintptr_t args[] = {static_cast<uint32_t>(kNumber)};
  for (auto _ : state) {
    benchmark::DoNotOptimize(target->Format(u"%d", args));
    // Makes the compiler assume that memory is read here, so that the stored result of each round
    // counts as used.
    benchmark::ClobberMemory();
  }
}
void BM_Integer_Snprintf(benchmark::State& state) {
  char buffer[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%d", kNumber));
    benchmark::ClobberMemory();
  }
}

// "%d items in %s"
void BM_ItemsIn_Format(benchmark::State& state) {
  IString* target = Shared().narrow.Get();
  // The string travels as an address in its slot, so the text must outlive the call; kPlace is
  // static.
  const uintptr_t args[] = {kCount, reinterpret_cast<uintptr_t>(kPlace)};
  for (auto _ : state) {
    benchmark::DoNotOptimize(target->Format(u"%d items in %s", args));
    benchmark::ClobberMemory();
  }
}
void BM_ItemsIn_Snprintf(benchmark::State& state) {
  // The result, "42 items in the basket", has 22 characters and a terminator, well within the
  // buffer.
  char buffer[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        std::snprintf(buffer, sizeof buffer, "%d items in %s", kCount, kPlace));
    benchmark::ClobberMemory();
  }
}

// A hex dump line: eight %08x fields.
void BM_HexLine_Format(benchmark::State& state) {
  IString* target = Shared().narrow.Get();
  uintptr_t args[8];
  // Each 32-bit word needs a slot of its own, so the array is filled by widening element by
  // element; this happens once, outside the timing.
  for (int i = 0; i < 8; ++i) args[i] = kWords[i];
  for (auto _ : state) {
    benchmark::DoNotOptimize(target->Format(u"%08x %08x %08x %08x  %08x %08x %08x %08x", args));
    benchmark::ClobberMemory();
  }
}
void BM_HexLine_Snprintf(benchmark::State& state) {
  // Eight fields of 8 digits and 8 spaces between them make 72 characters, 73 with the terminator,
  // so the 64 bytes used elsewhere would cut the line short.
  char buffer[128];
  const uint32_t* w = kWords;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer,
                                           "%08x %08x %08x %08x  %08x %08x %08x %08x", w[0], w[1],
                                           w[2], w[3], w[4], w[5], w[6], w[7]));
    benchmark::ClobberMemory();
  }
}

// A 16-bit result: "%d items in %S" into 16-bit storage; C's wide printf.
void BM_Wide_Format(benchmark::State& state) {
  IString* target = Shared().wide.Get();
  // The pointer is to char16_t text, which has to match the %S in the format; the slot itself
  // carries no type.
  const uintptr_t args[] = {kCount, reinterpret_cast<uintptr_t>(kWidePlace)};
  for (auto _ : state) {
    benchmark::DoNotOptimize(target->Format(u"%d items in %S", args));
    benchmark::ClobberMemory();
  }
}
void BM_Wide_Swprintf(benchmark::State& state) {
  // Counted in wchar_t, not bytes, which is why swprintf is given std::size and not sizeof.
  wchar_t buffer[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        std::swprintf(buffer, std::size(buffer), L"%d items in %ls", kCount, kWcharPlace));
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_Integer_Format);
BENCHMARK(BM_Integer_Snprintf);
BENCHMARK(BM_ItemsIn_Format);
BENCHMARK(BM_ItemsIn_Snprintf);
BENCHMARK(BM_HexLine_Format);
BENCHMARK(BM_HexLine_Snprintf);
BENCHMARK(BM_Wide_Format);
BENCHMARK(BM_Wide_Swprintf);

void BM_Integer_Fmt(benchmark::State& state) {
  char buffer[64];
  // format_to returns the position after the last character. Storing a zero there ends the text,
  // so that the work matches that of snprintf, which writes a terminator itself.
  for (auto _ : state) {
    *fmt::format_to(buffer, "{}", kNumber) = 0;
    benchmark::ClobberMemory();
  }
}
void BM_ItemsIn_Fmt(benchmark::State& state) {
  char buffer[64];
  for (auto _ : state) {
    *fmt::format_to(buffer, "{} items in {}", kCount, kPlace) = 0;
    benchmark::ClobberMemory();
  }
}
void BM_HexLine_Fmt(benchmark::State& state) {
  char buffer[128];
  const uint32_t* w = kWords;
  // {:08x} pads with zeros to 8 digits like %08x, so the line has the same 72 characters as in the
  // other two versions.
  for (auto _ : state) {
    *fmt::format_to(buffer, "{:08x} {:08x} {:08x} {:08x}  {:08x} {:08x} {:08x} {:08x}", w[0], w[1],
                    w[2], w[3], w[4], w[5], w[6], w[7]) = 0;
    benchmark::ClobberMemory();
  }
}
void BM_Wide_Fmt(benchmark::State& state) {
  wchar_t buffer[64];
  for (auto _ : state) {
    *fmt::format_to(buffer, L"{} items in {}", kCount, kWcharPlace) = 0;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Integer_Fmt);
BENCHMARK(BM_ItemsIn_Fmt);
BENCHMARK(BM_HexLine_Fmt);
BENCHMARK(BM_Wide_Fmt);

}  // namespace

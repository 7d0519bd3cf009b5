// The debug message: encoding into one exact-size buffer against growing a std::string, and
// decoding.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "diag/DebugMessage.h"

namespace {

// Fixed answers for the sink's callbacks, so that the messages do not vary between rounds and no
// clock or thread lookup is timed.
uint32_t Ticks() { return 123456; }
uint32_t Thread() { return 4242; }
uint16_t Network16(uint16_t value) { return htons(value); }
uint32_t Network32(uint32_t value) { return htonl(value); }
const kivo::DebugSink kSink{&Ticks, &Network16, &Network32, &Thread, &Thread, 1};

// What SendTraceMessage does: one allocation of the exact size, one pass.
void BM_EncodeExactBuffer(benchmark::State& state) {
  const std::string text(static_cast<size_t>(state.range(0)), 'x');
  for (auto _ : state) {
    // The encoder is handed no buffer size, so the allocation must have exactly the length
    // computed here for the same text.
    const size_t length = kivo::TraceMessageLength(text.size());
    auto* message = static_cast<uint8_t*>(std::malloc(length));
    kivo::EncodeTraceMessage(kSink, text, message);
    benchmark::DoNotOptimize(message);
    std::free(message);
  }
  // Only the text counts as processed, not the framing around it, so the run with an empty text
  // reports zero bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_EncodeExactBuffer)->Arg(0)->Arg(64)->Arg(1024)->Arg(65532);

// The usual alternative: append each field to a std::string.
void BM_EncodeStdStringAppend(benchmark::State& state) {
  const std::string text(static_cast<size_t>(state.range(0)), 'x');
  // High byte first, whatever the machine's own order: 0x1234 is appended as 0x12, 0x34.
  auto number16 = [](std::string& out, uint16_t value) {
    out += char(value >> 8);
    out += char(value);
  };
  // The high half goes first, so 123456 (0x0001E240) becomes 00 01 E2 40.
  auto number32 = [&](std::string& out, uint32_t value) {
    number16(out, uint16_t(value >> 16));
    number16(out, uint16_t(value));
  };
  auto head = [&](std::string& out, uint8_t tag, uint16_t length) {
    out += char(tag);
    number16(out, length);
  };
  for (auto _ : state) {
    // A fresh string each round, so that its growth is paid for every time instead of reusing the
    // capacity of the round before.
    std::string out;
    out += '\x01';
    out += '\0';
    // The length covers the whole message: 6 bytes up to and including this field, eight 3-byte
    // heads, 39 bytes of fixed field contents, then the text. A text of 64 bytes gives 133. A
    // change to any field below must change the 69 too.
    number32(out, uint32_t(text.size() + 69));
    head(out, 1, 5);
    // The explicit count is needed because the literal contains zero bytes; without it the append
    // would stop after the first byte.
    out.append("\x80\0\0\0\x01", 5);
    head(out, 2, 1);
    out += '\0';
    head(out, 6, 4);
    number32(out, Ticks());
    head(out, 3, 4);
    number32(out, Thread());
    head(out, 4, 4);
    number32(out, Thread());
    head(out, 0x80, 21);
    out.append(kivo::kDebugBanner, 21);
    // The length field has 16 bits, so a text above 65535 bytes would be cut to a wrong length
    // here; the largest argument, 65532, still fits.
    head(out, 5, uint16_t(text.size()));
    out += text;
    head(out, 0, 0);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_EncodeStdStringAppend)->Arg(0)->Arg(64)->Arg(1024)->Arg(65532);

void BM_Decode(benchmark::State& state) {
  const std::string text(static_cast<size_t>(state.range(0)), 'x');
  std::string message(kivo::TraceMessageLength(text.size()), '\0');
  kivo::EncodeTraceMessage(kSink, text, reinterpret_cast<uint8_t*>(message.data()));
  // A view into message, which must stay alive and unresized while the loop decodes it.
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(message.data()),
                                       message.size());
  for (auto _ : state) {
    kivo::TraceDecoding decoding = kivo::DecodeTraceMessage(bytes);
    benchmark::DoNotOptimize(decoding);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Decode)->Arg(0)->Arg(64)->Arg(1024)->Arg(65532);

}  // namespace

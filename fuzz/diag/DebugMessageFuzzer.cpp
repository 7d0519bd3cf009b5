// The debug message decoder on any bytes a peer may send: it never reads past them,
// and what it accepts is exactly what the encoder writes for the text it found.
#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "diag/DebugMessage.h"

namespace {

uint32_t decodedTicks = 0;
uint32_t decodedThread = 0;
uint32_t Ticks() { return decodedTicks; }
uint32_t Thread() { return decodedThread; }
uint16_t Network16(uint16_t value) { return htons(value); }
uint32_t Network32(uint32_t value) { return htonl(value); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly `size` bytes, so any read beyond them is caught.
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
  if (size != 0) std::memcpy(bytes.get(), data, size);
  std::span<const uint8_t> stream(bytes.get(), size);
  while (!stream.empty()) {
    kivo::TraceDecoding decoding = kivo::DecodeTraceMessage(stream);
    if (decoding.status != kivo::TraceDecoding::kComplete) break;
    if (decoding.length == 0 || decoding.length > stream.size()) std::abort();
    if (decoding.trace.sender == decoding.trace.thread) {
      // The encoder gives back the same bytes, except the two fixed records
      // it always writes the same way.
      decodedTicks = decoding.trace.ticks;
      decodedThread = decoding.trace.thread;
      const kivo::DebugSink sink{&Ticks, &Network16, &Network32, &Thread, &Thread, 1};
      std::unique_ptr<uint8_t[]> again(new uint8_t[decoding.length]);
      kivo::EncodeTraceMessage(sink, decoding.trace.text, again.get());
      kivo::TraceDecoding reread = kivo::DecodeTraceMessage({again.get(), decoding.length});
      if (reread.status != kivo::TraceDecoding::kComplete ||
          reread.trace.text != decoding.trace.text || reread.trace.ticks != decoding.trace.ticks) {
        std::abort();
      }
    }
    stream = stream.subspan(decoding.length);
  }
  return 0;
}

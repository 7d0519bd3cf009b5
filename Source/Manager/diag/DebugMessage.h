// DebugMessage: the network debug protocol's message layout, its encoder and its decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "diag/DebugSink.h"

namespace kivo {

// The listener's TCP port.
inline constexpr uint16_t kDebugPort = 25998;
// Carried, with its terminator, in every message.
inline constexpr char kDebugBanner[] = "Zentrova WinCE Debug";

// A message is a 6-byte header (kind, 0, 32-bit total length) and a run of
// records, each a tag, a 16-bit value length and the value; numbers are
// big-endian.
inline constexpr uint8_t kTraceMessageKind = 1;
inline constexpr size_t kTraceHeaderLength = 6;
enum DebugRecordTag : uint8_t {
  kRecordEnd = 0,       // empty, last
  kRecordPreamble = 1,  // 5 fixed bytes: 80 00 00 00 01
  kRecordOption = 2,    // 1 fixed byte: 00
  kRecordSender = 3,    // 32-bit identifier of the sending thread
  kRecordThread = 4,    // 32-bit identifier of the sending thread
  kRecordText = 5,      // the trace text, no terminator
  kRecordTicks = 6,     // 32-bit millisecond tick count when encoded
  kRecordBanner = 0x80  // kDebugBanner and its terminator
};

// Bytes of a message besides its text.
inline constexpr size_t kTraceMessageOverhead = 69;
// The text record (tag, length, text) must fit 16 bits; longer texts are cut.
inline constexpr size_t kMaxTraceTextLength = 65532;
inline constexpr size_t kMaxTraceMessageLength = kMaxTraceTextLength + kTraceMessageOverhead;

// Length of the message that carries a text of `textLength` bytes.
[[nodiscard]] constexpr size_t TraceMessageLength(size_t textLength) {
  return (textLength < kMaxTraceTextLength ? textLength : kMaxTraceTextLength) +
         kTraceMessageOverhead;
}

// Writes the message for `text` (cut to kMaxTraceTextLength) into
// `destination`, which holds TraceMessageLength(text.size()) bytes. The tick
// count and the two sender records are taken through the sink's accessors,
// in that order, and numbers are put in network order through them too.
void EncodeTraceMessage(const DebugSink& sink, std::string_view text, uint8_t* destination);

struct DecodedTrace {
  uint32_t ticks = 0;
  uint32_t sender = 0;    // record 3
  uint32_t thread = 0;    // record 4
  std::string_view text;  // points into the decoded bytes
};

struct TraceDecoding {
  enum Status { kIncomplete, kMalformed, kComplete };
  Status status = kIncomplete;
  size_t length = 0;         // bytes of the message, once complete
  const char* problem = "";  // why it is malformed
  DecodedTrace trace;
};

// Decodes the message at the start of `received`, reading nothing beyond it.
// kIncomplete asks for more bytes; kMalformed is final for the stream: its
// lengths or tags do not add up.
[[nodiscard]] TraceDecoding DecodeTraceMessage(std::span<const uint8_t> received);

}  // namespace kivo

// DebugMessage: encoding a trace into a message and decoding one back.
#include "diag/DebugMessage.h"

#include <cassert>
#include <cstring>

namespace kivo {
namespace {

// Writes numbers in network order through the sink's accessors.
class MessageWriter {
 public:
  // The writer has no bounds check: the destination must already hold the whole message. It keeps
  // a reference to the sink, which must outlive it.
  MessageWriter(const DebugSink& sink, uint8_t* destination) : sink_(sink), next_(destination) {}
  void Byte(uint8_t value) { *next_++ = value; }
  void Bytes(const void* data, size_t count) {
    // An empty text view may carry a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (count != 0) std::memcpy(next_, data, count);
    next_ += count;
  }
  void Number16(uint16_t value) {
    // The accessor returns a number whose bytes in memory are already in network order, so they
    // are copied as they lie.
    uint16_t network = sink_.toNetwork16(value);
    Bytes(&network, sizeof network);
  }
  void Number32(uint32_t value) {
    uint32_t network = sink_.toNetwork32(value);
    Bytes(&network, sizeof network);
  }
  void RecordHead(DebugRecordTag tag, uint16_t length) {
    Byte(tag);
    Number16(length);
  }
  [[nodiscard]] const uint8_t* next() const { return next_; }

 private:
  const DebugSink& sink_;
  uint8_t* next_;
};

uint16_t Read16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }
// Built byte by byte, so neither alignment nor the machine's byte order matters. The bytes are
// widened to unsigned first, since shifting a value of 128 or more by 24 would not fit a signed
// int.
uint32_t Read32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// Starts from a fresh result, so no partly decoded trace leaves with the error. Only the pointer
// to `problem` is kept, so it must be a string literal or live as long.
TraceDecoding Malformed(const char* problem) {
  TraceDecoding decoding;
  decoding.status = TraceDecoding::kMalformed;
  decoding.problem = problem;
  return decoding;
}

// The value length each record must have; -1 for the text, whose length varies.
int FixedValueLength(uint8_t tag) {
  switch (tag) {
    case kRecordEnd:
      return 0;
    case kRecordPreamble:
      return 5;
    case kRecordOption:
      return 1;
    case kRecordSender:
    case kRecordThread:
    case kRecordTicks:
      return 4;
    case kRecordBanner:
      return sizeof kDebugBanner;
    case kRecordText:
      return -1;
    default:
      // Distinct from -1, so that the decoder can tell an unknown tag from a text of free length.
      return -2;
  }
}

// Bit of a tag in the set of records seen.
constexpr uint32_t Bit(uint8_t tag) { return tag == kRecordBanner ? 1u << 7 : 1u << tag; }
// Bits 1 to 7, or 0xFE. The end record is not among them because the decoder leaves its loop
// before marking it.
constexpr uint32_t kEveryRecord = Bit(kRecordPreamble) | Bit(kRecordOption) | Bit(kRecordSender) |
                                  Bit(kRecordThread) | Bit(kRecordText) | Bit(kRecordTicks) |
                                  Bit(kRecordBanner);

}  // namespace

void EncodeTraceMessage(const DebugSink& sink, std::string_view text, uint8_t* destination) {
  // Cut before the length is computed, so that the header, the text record's length and the bytes
  // copied agree.
  if (text.size() > kMaxTraceTextLength) text = text.substr(0, kMaxTraceTextLength);
  const size_t length = TraceMessageLength(text.size());
  MessageWriter out(sink, destination);
  out.Byte(kTraceMessageKind);
  out.Byte(0);
  // The total counts the header too: the text "hi" gives 69 + 2 = 71.
  out.Number32(static_cast<uint32_t>(length));
  out.RecordHead(kRecordPreamble, 5);
  out.Number16(0x8000);
  out.Number16(0);
  out.Byte(1);
  out.RecordHead(kRecordOption, 1);
  out.Byte(0);
  out.RecordHead(kRecordTicks, 4);
  out.Number32(sink.ticks());
  // Both sender records name the thread; see DecodedTrace.
  out.RecordHead(kRecordSender, 4);
  out.Number32(sink.threadId());
  out.RecordHead(kRecordThread, 4);
  out.Number32(sink.threadId());
  out.RecordHead(kRecordBanner, sizeof kDebugBanner);
  out.Bytes(kDebugBanner, sizeof kDebugBanner);
  out.RecordHead(kRecordText, static_cast<uint16_t>(text.size()));
  out.Bytes(text.data(), text.size());
  out.RecordHead(kRecordEnd, 0);
  // Ties the records written above to kTraceMessageOverhead. Adding or resizing a record without
  // changing that constant trips this.
  assert(out.next() == destination + length);
}

TraceDecoding DecodeTraceMessage(std::span<const uint8_t> received) {
  // Both leading bytes are judged as soon as they arrive, so a foreign stream is refused at once
  // instead of waiting for a full header.
  if (!received.empty() && received[0] != kTraceMessageKind)
    return Malformed("unknown message kind");
  if (received.size() >= 2 && received[1] != 0) return Malformed("unknown message kind");
  if (received.size() < kTraceHeaderLength) return {};
  const uint32_t length = Read32(&received[2]);
  // The lower limit also keeps `length - offset` below from wrapping, and the upper one bounds how
  // much a caller must collect.
  if (length < kTraceMessageOverhead || length > kMaxTraceMessageLength) {
    return Malformed("message length out of range");
  }
  // Bytes after `length` may belong to the next message and are left alone.
  if (received.size() < length) return {};

  TraceDecoding decoding;
  const uint8_t* message = received.data();
  uint32_t seen = 0;
  size_t offset = kTraceHeaderLength;
  for (;;) {
    // `offset` never passes `length`, so this unsigned difference is the true number of bytes
    // left. Three are needed for the tag and the value length.
    if (length - offset < 3) return Malformed("record runs past the message");
    const uint8_t tag = message[offset];
    const uint16_t valueLength = Read16(&message[offset + 1]);
    const uint8_t* value = &message[offset + 3];
    offset += 3;
    if (length - offset < valueLength) return Malformed("record runs past the message");
    offset += valueLength;

    const int expected = FixedValueLength(tag);
    if (expected == -2) return Malformed("unknown record tag");
    if (expected >= 0 && valueLength != expected) return Malformed("record of the wrong length");
    if (tag == kRecordEnd) break;
    // Records may come in any order before the end record, but each only once.
    if ((seen & Bit(tag)) != 0) return Malformed("record repeated");
    seen |= Bit(tag);
    switch (tag) {
      case kRecordTicks:
        decoding.trace.ticks = Read32(value);
        break;
      case kRecordSender:
        decoding.trace.sender = Read32(value);
        break;
      case kRecordThread:
        decoding.trace.thread = Read32(value);
        break;
      case kRecordBanner:
        if (std::memcmp(value, kDebugBanner, sizeof kDebugBanner) != 0) {
          return Malformed("not a debug banner");
        }
        break;
      case kRecordText:
        // A view, not a copy: the received bytes must stay in place while the text is used.
        decoding.trace.text = {reinterpret_cast<const char*>(value), valueLength};
        break;
      default:
        break;
    }
  }
  if (offset != length) return Malformed("end record before the message's end");
  // Without the ticks record, for example, `seen` is 0xBE instead of 0xFE.
  if (seen != kEveryRecord) return Malformed("record missing");
  decoding.status = TraceDecoding::kComplete;
  // Tells the caller how many bytes to drop before decoding the next message.
  decoding.length = length;
  return decoding;
}

}  // namespace kivo

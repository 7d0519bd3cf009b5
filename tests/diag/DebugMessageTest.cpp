// The debug message: its exact bytes, and a decoder that accepts them and nothing broken.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ByteOrder.h"
#include "diag/DebugMessage.h"

namespace kivo {
namespace {

using Bytes = std::vector<uint8_t>;

// Pins the trace message format byte by byte and then feeds the decoder whole, cut and damaged
// messages. A sink built from fixed accessors makes the encoder's output predictable; the helpers
// below assemble the same bytes by hand for comparison. The decoding tests start mostly from
// encoder output, so they rely on the encoding tests holding. Three outcomes are told apart:
// complete, incomplete when more bytes may still help, and malformed when none can.
uint32_t FixedTicks() { return 0x01020304; }
uint32_t FixedThread() { return 0xA1B2C3D4; }
// This value appears in no expected message, so a record filled from the wrong accessor fails the
// comparison.
uint32_t WrongIdentifier() { return 0xDEAD; }
using test::Network16;
using test::Network32;

// Identifiers that show which accessor each record came from.
const DebugSink kSink{&FixedTicks, &Network16, &Network32, &WrongIdentifier, &FixedThread, 1};

// The encoder writes through a bare pointer, so the buffer is sized beforehand by
// TraceMessageLength, which has to apply the same text limit as the encoder.
Bytes Encode(std::string_view text) {
  Bytes message(TraceMessageLength(text.size()));
  EncodeTraceMessage(kSink, text, message.data());
  return message;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Tag 0x80, then the 16-bit length 0x0015: 21 bytes, the banner with its terminating zero. The
// high length byte keeps the vector's initial 0.
Bytes BannerRecord() {
  Bytes record(3 + sizeof kDebugBanner);
  record[0] = 0x80;
  record[2] = 0x15;
  std::memcpy(&record[3], kDebugBanner, sizeof kDebugBanner);
  return record;
}

// Everything from the kind byte up to the text record, for a text of n bytes.
Bytes HeaderAndFixedRecords(uint32_t n) {
  // The total counts the whole message, header included: 6 for the header, 8 + 4 + 7 + 7 + 7 for
  // the first five records, 24 for the banner, and 3 each for the text record's head and the end
  // record make 69.
  uint32_t total = n + 69;
  return Concat({{0x01, 0x00, uint8_t(total >> 24), uint8_t(total >> 16), uint8_t(total >> 8),
                  uint8_t(total)},
                 {0x01, 0x00, 0x05, 0x80, 0x00, 0x00, 0x00, 0x01},
                 {0x02, 0x00, 0x01, 0x00},
                 {0x06, 0x00, 0x04, 0x01, 0x02, 0x03, 0x04},
                 {0x03, 0x00, 0x04, 0xA1, 0xB2, 0xC3, 0xD4},
                 {0x04, 0x00, 0x04, 0xA1, 0xB2, 0xC3, 0xD4},
                 BannerRecord()});
}

TEST(DebugMessageEncoding, AbcIsTheFull72ByteMessage) {
  Bytes expected = Concat({HeaderAndFixedRecords(3), {0x05, 0x00, 0x03, 'a', 'b', 'c'}, {0, 0, 0}});
  ASSERT_EQ(expected.size(), 72u);
  EXPECT_EQ(Encode("abc"), expected);
}

TEST(DebugMessageEncoding, EmptyTextIs69BytesWithAnEmptyTextRecord) {
  Bytes expected = Concat({HeaderAndFixedRecords(0), {0x05, 0x00, 0x00}, {0, 0, 0}});
  EXPECT_EQ(Encode(""), expected);
}

TEST(DebugMessageEncoding, TextBeyondTheLimitIsCutToTheLimit) {
  std::string text(kMaxTraceTextLength + 10, 'x');
  // Marks the last byte that must survive; the nine x's and one more after it are cut.
  text[kMaxTraceTextLength - 1] = 'L';
  Bytes message = Encode(text);
  // 65,532 bytes of text plus 69 give 65,601, or 0x00010041 in the header.
  ASSERT_EQ(message.size(), 65601u);
  EXPECT_EQ(Bytes(message.begin(), message.begin() + 6), (Bytes{1, 0, 0, 0x01, 0x00, 0x41}));
  // The text record: tag 5, length 0xFFFC, then the first 65,532 bytes.
  EXPECT_EQ(Bytes(message.begin() + 63, message.begin() + 66), (Bytes{0x05, 0xFF, 0xFC}));
  EXPECT_EQ(message[66 + kMaxTraceTextLength - 1], 'L');
  EXPECT_EQ(Bytes(message.end() - 3, message.end()), (Bytes{0, 0, 0}));
}

TEST(DebugMessageDecoding, RoundTripsWhatTheEncoderWrites) {
  // The lone 0xE9 is not valid UTF-8; text has to pass through as plain bytes.
  for (std::string text : {std::string(), std::string("abc"), std::string("tab\there\xE9"),
                           std::string(kMaxTraceTextLength, 'q')}) {
    Bytes message = Encode(text);
    TraceDecoding decoding = DecodeTraceMessage(message);
    ASSERT_EQ(decoding.status, TraceDecoding::kComplete) << decoding.problem;
    EXPECT_EQ(decoding.length, message.size());
    EXPECT_EQ(decoding.trace.text, text);
    EXPECT_EQ(decoding.trace.ticks, 0x01020304u);
    EXPECT_EQ(decoding.trace.sender, 0xA1B2C3D4u);
    EXPECT_EQ(decoding.trace.thread, 0xA1B2C3D4u);
  }
}

TEST(DebugMessageDecoding, EveryShortPrefixAsksForMoreAndReadsNothingBeyondIt) {
  Bytes message = Encode("hello");
  // Stops one short of the full 74 bytes, where the answer would change to complete.
  for (size_t size = 0; size < message.size(); ++size) {
    // An exact-size copy, so reading past it is caught by the sanitizers.
    std::unique_ptr<uint8_t[]> prefix(new uint8_t[size == 0 ? 1 : size]);
    std::memcpy(prefix.get(), message.data(), size);
    TraceDecoding decoding = DecodeTraceMessage({prefix.get(), size});
    EXPECT_EQ(decoding.status, TraceDecoding::kIncomplete) << "prefix of " << size;
  }
}

TEST(DebugMessageDecoding, TwoMessagesBackToBackDecodeOneAtATime) {
  Bytes stream = Concat({Encode("first"), Encode("second")});
  TraceDecoding first = DecodeTraceMessage(stream);
  ASSERT_EQ(first.status, TraceDecoding::kComplete);
  EXPECT_EQ(first.trace.text, "first");
  // The decoder reports how much it consumed, here 69 + 5 = 74 bytes, and the next message starts
  // right there.
  TraceDecoding second = DecodeTraceMessage(std::span(stream).subspan(first.length));
  ASSERT_EQ(second.status, TraceDecoding::kComplete);
  EXPECT_EQ(second.trace.text, "second");
}

struct Breakage {
  const char* name;
  void (*apply)(Bytes& message);  // message of "abc": text record at 63, end at 69
};

// Stores the total high byte first in bytes 2 to 5, after the kind byte and the zero byte.
void SetTotal(Bytes& message, uint32_t total) {
  message[2] = uint8_t(total >> 24);
  message[3] = uint8_t(total >> 16);
  message[4] = uint8_t(total >> 8);
  message[5] = uint8_t(total);
}

// Offsets follow from the record sizes: 14 is the second record's tag, 20 the low length byte of
// the ticks record, 32 the tag of the second thread record, 42 the banner's first character, 69
// the end record's tag and 71 its low length byte. A text length of 4 swallows the end tag, and
// one of 2 makes 'c' the next tag.
const Breakage kBreakages[] = {
    {"wrong kind", [](Bytes& m) { m[0] = 2; }},
    {"second byte set", [](Bytes& m) { m[1] = 1; }},
    {"total below the smallest message", [](Bytes& m) { SetTotal(m, 68); }},
    {"total above the largest message", [](Bytes& m) { SetTotal(m, 65602); }},
    {"text length longer than the message", [](Bytes& m) { m[65] = 4; }},
    {"text length shorter than the message", [](Bytes& m) { m[65] = 2; }},
    {"ticks record of the wrong length", [](Bytes& m) { m[20] = 3; }},
    {"unknown tag", [](Bytes& m) { m[14] = 0x42; }},
    {"repeated record", [](Bytes& m) { m[32] = 3; }},
    {"banner changed", [](Bytes& m) { m[42] = 'z'; }},
    {"end record with a length", [](Bytes& m) { m[71] = 1; }},
    {"no end record", [](Bytes& m) { m[69] = 0x05; }},
    {"missing text record",
     [](Bytes& m) {
       // The text record's 6 bytes become an end record, then 3 stray bytes.
       m[63] = 0;
       m[64] = 0;
       m[65] = 0;
     }},
    {"total bigger than what the records cover",
     [](Bytes& m) {
       // The buffer grows along with the total, 72 + 3 = 75, so the message is not merely
       // incomplete and only the uncovered bytes can be at fault.
       m.insert(m.end(), {0, 0, 0});
       SetTotal(m, 75);
     }},
};

TEST(DebugMessageDecoding, RejectsMessagesWhoseLengthsOrTagsDoNotAddUp) {
  for (const Breakage& breakage : kBreakages) {
    // Encoded afresh each time, so one breakage cannot hide behind another.
    Bytes message = Encode("abc");
    breakage.apply(message);
    TraceDecoding decoding = DecodeTraceMessage(message);
    EXPECT_EQ(decoding.status, TraceDecoding::kMalformed) << breakage.name;
    EXPECT_STRNE(decoding.problem, "") << breakage.name;
  }
}

TEST(DebugMessageDecoding, RejectsAHeaderClaimingTooMuchBeforeItArrives) {
  // A peer cannot make the listener wait for (and buffer) a huge message.
  Bytes header = {1, 0, 0x7F, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(DecodeTraceMessage(header).status, TraceDecoding::kMalformed);
  // Three bytes are too few to hold a total, yet the wrong kind byte already settles it.
  EXPECT_EQ(DecodeTraceMessage(Bytes{'G', 'E', 'T'}).status, TraceDecoding::kMalformed);
}

}  // namespace
}  // namespace kivo

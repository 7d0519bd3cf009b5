// FormatRecord: one walk over a format, kept so that the emitting pass replays it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "strings/FormatDirective.h"
#include "strings/TextView.h"

namespace kivo {

// The pieces a walk handed its sink, in order, with every argument as it
// was read: replayed into the emitting sink, they write exactly what the
// sizing sink counted, without parsing the format or measuring a text a
// second time. A format of more than kMaxPieces pieces is not kept; it is
// walked again (Complete() is false).
class FormatRecord {
 public:
  static constexpr int kMaxPieces = 16;

  FormatRecord() {}  // the pieces stay unwritten until recorded
  FormatRecord(const FormatRecord&) = delete;
  FormatRecord& operator=(const FormatRecord&) = delete;

  // A sink that hands each piece on to `sink` and keeps it in `record`.
  template <typename Sink>
  class Recorder {
   public:
    Recorder(Sink& sink, FormatRecord& record) : sink_(sink), record_(record) {}

    void Literal(const char16_t* text, size_t count) {
      sink_.Literal(text, count);
      record_.Keep(Kind::kLiteral, FormatSpec{}, 0, false, TextView{text, count, true});
    }
    void Character(const FormatSpec& spec, char16_t code, bool widens) {
      sink_.Character(spec, code, widens);
      record_.Keep(Kind::kCharacter, spec, code, widens, {});
    }
    void Signed(const FormatSpec& spec, int32_t value) {
      sink_.Signed(spec, value);
      record_.Keep(Kind::kSigned, spec, static_cast<uint32_t>(value), false, {});
    }
    void Unsigned(const FormatSpec& spec, uint32_t value) {
      sink_.Unsigned(spec, value);
      record_.Keep(Kind::kUnsigned, spec, value, false, {});
    }
    void Octal(const FormatSpec& spec, uint32_t value) {
      sink_.Octal(spec, value);
      record_.Keep(Kind::kOctal, spec, value, false, {});
    }
    void Hex(const FormatSpec& spec, uint32_t value, bool upperCase) {
      sink_.Hex(spec, value, upperCase);
      record_.Keep(Kind::kHex, spec, value, upperCase, {});
    }
    void Text(const FormatSpec& spec, const TextView& text) {
      sink_.Text(spec, text);
      record_.Keep(Kind::kText, spec, 0, false, text);
    }

   private:
    Sink& sink_;
    FormatRecord& record_;
  };

  [[nodiscard]] bool Complete() const { return count_ <= kMaxPieces; }

  // Hands the kept pieces to `sink` as the walk did. Complete() must hold.
  template <typename Sink>
  void Replay(Sink& sink) const {
    for (int i = 0; i < count_; ++i) {
      const Piece& piece = storage_.pieces[i];
      switch (piece.kind) {
        case Kind::kLiteral:
          sink.Literal(static_cast<const char16_t*>(piece.text.chars), piece.text.length);
          break;
        case Kind::kCharacter:
          sink.Character(piece.spec, static_cast<char16_t>(piece.value), piece.flag);
          break;
        case Kind::kSigned:
          sink.Signed(piece.spec, static_cast<int32_t>(piece.value));
          break;
        case Kind::kUnsigned:
          sink.Unsigned(piece.spec, piece.value);
          break;
        case Kind::kOctal:
          sink.Octal(piece.spec, piece.value);
          break;
        case Kind::kHex:
          sink.Hex(piece.spec, piece.value, piece.flag);
          break;
        case Kind::kText:
          sink.Text(piece.spec, piece.text);
          break;
      }
    }
  }

 private:
  enum class Kind : uint8_t { kLiteral, kCharacter, kSigned, kUnsigned, kOctal, kHex, kText };
  struct Piece {
    Kind kind;
    bool flag;  // C's widening, or X's upper case
    uint32_t value;
    FormatSpec spec;
    TextView text;
  };

  void Keep(Kind kind, const FormatSpec& spec, uint32_t value, bool flag, const TextView& text) {
    if (count_ < kMaxPieces) new (&storage_.pieces[count_]) Piece{kind, flag, value, spec, text};
    if (count_ <= kMaxPieces) ++count_;
  }

  // Left unconstructed: a piece is made when it is kept.
  union Storage {
    Storage() {}
    Piece pieces[kMaxPieces];
  } storage_;
  int count_ = 0;  // kMaxPieces + 1 once a piece did not fit
};

}  // namespace kivo

// EmitFormat: Format's emitting pass, writing straight into the reserved buffer.
#pragma once

#include "strings/FormatArguments.h"
#include "strings/FormatRecord.h"
#include "strings/FormatWalk.h"
#include "strings/NumberText.h"
#include "strings/TextFields.h"

namespace kivo {

// Writes each piece of the walk at the cursor; the buffer holds exactly what
// MeasureFormat counted.
template <OutputChar Char>
class EmittingSink {
 public:
  explicit EmittingSink(Char* cursor) : cursor_(cursor) {}

  void Literal(const char16_t* text, size_t count) { cursor_ = CopyChars(cursor_, text, count); }
  void Character(const FormatSpec& spec, char16_t code, bool) {
    WriteChar(cursor_, code, spec.rightAlign, spec.width, spec.padChar);
  }
  void Signed(const FormatSpec& spec, int32_t value) {
    WriteSigned(cursor_, value, spec.rightAlign, spec.width, spec.padChar);
  }
  void Unsigned(const FormatSpec& spec, uint32_t value) {
    WriteUnsigned(cursor_, value, spec.rightAlign, spec.width, spec.padChar);
  }
  void Octal(const FormatSpec& spec, uint32_t value) {
    WriteOctal(cursor_, value, spec.rightAlign, spec.width, spec.padChar);
  }
  void Hex(const FormatSpec& spec, uint32_t value, bool upperCase) {
    WriteHex(cursor_, value, spec.rightAlign, spec.width, spec.padChar, upperCase);
  }
  void Text(const FormatSpec& spec, const TextView& text) {
    WriteText(cursor_, text, spec.rightAlign, spec.width, spec.padChar);
  }

  [[nodiscard]] Char* cursor() const { return cursor_; }

 private:
  Char* cursor_;
};

// Writes the result of `format` at `out` (no NUL) and returns the end:
// the sizing pass's record replayed, or the format walked again when the
// record is not complete.
template <OutputChar Char>
[[nodiscard]] Char* EmitFormat(Char* out, const char16_t* format, FormatArguments& arguments,
                               const FormatRecord& record) {
  EmittingSink<Char> sink(out);
  if (record.Complete()) {
    record.Replay(sink);
  } else {
    WalkFormat(format, arguments, sink);
  }
  return sink.cursor();
}

}  // namespace kivo

// MeasureFormat: counts each piece of the walk as the emitting pass will write it.
#include "strings/FormatSizing.h"

#include <algorithm>

#include "strings/FormatWalk.h"
#include "strings/NumberText.h"
#include "strings/StringObject.h"

namespace kivo {

namespace {

// Adds up how many characters a format's result takes, and whether it needs 16-bit storage,
// without writing any of them. MeasureFormat walks the format through a recorder, which passes
// each piece to this sink and then keeps it for the emitting pass. The count must match what that
// pass writes, because the buffer is reserved from this total.
class SizingSink {
 public:
  explicit SizingSink(bool trackWide) : trackWide_(trackWide) {}

  void Literal(const char16_t*, size_t count) { size_.length += count; }
  void Character(const FormatSpec& spec, char16_t code, bool widens) {
    Field(spec, 1);
    if (trackWide_ && widens && code > 0xFF) size_.needWide = true;
  }
  void Signed(const FormatSpec& spec, int32_t value) { Field(spec, CountSignedDigits(value)); }
  void Unsigned(const FormatSpec& spec, uint32_t value) { Field(spec, CountUnsignedDigits(value)); }
  void Octal(const FormatSpec& spec, uint32_t value) { Field(spec, CountOctalDigits(value)); }
  void Hex(const FormatSpec& spec, uint32_t value, bool) { Field(spec, CountHexDigits(value)); }
  void Text(const FormatSpec& spec, const TextView& text) {
    Field(spec, text.length);
    // The whole text is copied, so all of it is tested, NULs inside an
    // object's length included.
    if (trackWide_ && text.wide && !size_.needWide &&
        CStringObject::NeedsWide(static_cast<const char16_t*>(text.chars),
                                 static_cast<uint32_t>(std::min<size_t>(text.length, UINT32_MAX))))
      size_.needWide = true;
  }

  [[nodiscard]] FormatSize Result() const { return size_; }

 private:
  void Field(const FormatSpec& spec, size_t contentLength) {
    // The width is a minimum and never cuts content: width 5 adds 5 for "42" but 7 for "1234567".
    size_.length += std::max<size_t>(spec.width, contentLength);
  }

  bool trackWide_;
  FormatSize size_;
};

}  // namespace

FormatSize MeasureFormat(const char16_t* format, FormatArguments& arguments, bool trackWide,
                         FormatRecord& record) {
  SizingSink sink(trackWide);
  FormatRecord::Recorder<SizingSink> recorder(sink, record);
  WalkFormat(format, arguments, recorder);
  return sink.Result();
}

}  // namespace kivo

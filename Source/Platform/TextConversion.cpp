// TextConversion: ISO-8859-1 and UTF-8 conversions.
#include "Platform/TextConversion.h"

#include "kivo/UnicodeText.h"

namespace kivo::platform {

size_t NarrowToWide(char16_t* destination, const char* source, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    destination[i] = static_cast<unsigned char>(source[i]);
    if (source[i] == '\0') return i;
  }
  return count;
}

size_t WideToNarrow(char* destination, const char16_t* source, size_t count, char replacement) {
  for (size_t i = 0; i < count; ++i) {
    char16_t unit = source[i];
    destination[i] = unit < 256 ? static_cast<char>(unit) : replacement;
  }
  return count;
}

// One UTF-8 codec serves the library and its clients: kivo/UnicodeText.h.
std::string Utf16ToUtf8(std::u16string_view text) { return ToUtf8(text); }

std::u16string Utf8ToUtf16(std::string_view text) { return FromUtf8(text); }

}  // namespace kivo::platform

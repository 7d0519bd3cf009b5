// TextConversion: the platform's 8-bit <-> 16-bit text conversions, and UTF-8 for file names.
#pragma once

#include <cstddef>
#include <string>

namespace kivo::platform {

// The platform's 8-bit character set is ISO-8859-1: a byte's value is its
// character code, as in the string objects.

// mbstowcs: converts up to `count` bytes (stopping after a NUL, which is
// converted too). Returns the number of characters written, NUL excluded.
size_t NarrowToWide(char16_t* destination, const char* source, size_t count);
// WideCharToMultiByte: characters above 255 become `replacement`. Converts
// `count` units (a NUL among them is converted too). Returns units written.
size_t WideToNarrow(char* destination, const char16_t* source, size_t count,
                    char replacement = '?');

// File paths and messages: 16-bit text (UTF-16) to UTF-8 and back. Unpaired
// surrogates and malformed UTF-8 become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace kivo::platform

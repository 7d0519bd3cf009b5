// The short texts the string benchmarks create: words, labels and a sentence.
#pragma once

#include <array>

namespace kivo::bench {

inline constexpr std::array<const char*, 8> kNarrowTexts = {
    "OK",           "Cancel",       "File name:",         "Settings",
    "Save changes", "C:\\My Files", "Connection lost...", "The quick brown fox jumps",
};

// The same texts as 16-bit text, all characters below 256.
inline constexpr std::array<const char16_t*, 8> kLatin1Texts = {
    u"OK",           u"Cancel",       u"File name:",         u"Settings",
    u"Save changes", u"C:\\My Files", u"Connection lost...", u"The quick brown fox jumps",
};

}  // namespace kivo::bench

// The texts the string benchmarks create: short labels, and sentences too long
// for std::string's inline storage.
#pragma once

#include <array>

namespace kivo::bench {

struct Texts {
  std::array<const char*, 8> narrow;
  // The same texts as 16-bit text, all characters below 256.
  std::array<const char16_t*, 8> latin1;
};

inline constexpr Texts kLabels = {
    {"OK", "Cancel", "File name:", "Settings", "Save changes", "C:\\My Files", "Connection lost...",
     "The quick brown fox jumps"},
    {u"OK", u"Cancel", u"File name:", u"Settings", u"Save changes", u"C:\\My Files",
     u"Connection lost...", u"The quick brown fox jumps"},
};

inline constexpr Texts kSentences = {
    {"The connection to the server was lost.", "Do you want to save the changes?",
     "A module could not be loaded from disk.", "Missing class: CalendarView",
     "Scanning the module directories again", "The registry could not be written",
     "Trace output goes to the listener", "Eight strings of sixteen or more"},
    {u"The connection to the server was lost.", u"Do you want to save the changes?",
     u"A module could not be loaded from disk.", u"Missing class: CalendarView",
     u"Scanning the module directories again", u"The registry could not be written",
     u"Trace output goes to the listener", u"Eight strings of sixteen or more"},
};

}  // namespace kivo::bench

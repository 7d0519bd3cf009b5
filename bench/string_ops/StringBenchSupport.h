// What the string benchmarks share: one host, texts to work on, and Kivo strings of either width.
#pragma once

#include <random>
#include <string>
#include <type_traits>

#include "TestEnvironment.h"
#include "kivo/Kivo.h"

namespace kivo::bench {

constexpr uint32_t kAll = IString::kToEnd;

// A host for the whole run, in a registry of its own.
inline IHost* Host() {
  static kivo::test::TempRegistry registry;
  static IHost* host = [] {
    IHost* made = nullptr;
    GetHost(&made);
    return made;
  }();
  return host;
}

// Each benchmark runs for Char = char (8-bit storage, std::string) and
// Char = char16_t (16-bit storage, std::u16string).
template <typename Char>
using Std = std::basic_string<Char>;

template <typename Char>
constexpr uint32_t kWideFlag = std::is_same_v<Char, char16_t> ? 1 : 0;

template <typename Char>
Std<Char> Convert(const std::string& text) {
  return {text.begin(), text.end()};
}

// Words of lowercase letters and blanks: a plain text to search in.
inline std::string Prose(size_t length, uint32_t seed) {
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < length) {
    const size_t word = 2 + random() % 8;
    for (size_t i = 0; i < word; ++i) text += static_cast<char>('a' + random() % 26);
    text += ' ';
  }
  text.resize(length);
  return text;
}

// A Kivo string holding `text` in the storage width of Char.
template <typename Char>
IString* MakeString(const std::string& text) {
  IString* string = nullptr;
  Host()->CreateNarrowString(text.c_str(), &string);
  if (kWideFlag<Char> != 0) {
    char16_t* buffer = nullptr;
    string->LockBuffer(&buffer, kAll);  // widens
    string->UnlockBuffer(0, kAll);
  }
  return string;
}

}  // namespace kivo::bench

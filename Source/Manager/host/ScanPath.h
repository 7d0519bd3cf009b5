// ScanPath: the path the module scan builds, in a fixed buffer it never overruns.
#pragma once

#include <cstddef>

#include "Platform/Files.h"

namespace kivo {

// At most kCapacity - 1 characters. A part that would not fit is refused
// whole, so the scan skips that directory or file instead of cutting it.
class ScanPath {
 public:
  static constexpr size_t kCapacity = 260;  // characters, terminator included

  ScanPath() { text_[0] = 0; }

  // Appends `part` (NUL-terminated), each separator in it written as the
  // system's own, so the path reads one way throughout; false, leaving the
  // path as it was, when the result would not fit.
  [[nodiscard]] bool Append(const char16_t* part) {
    size_t length = length_;
    for (; *part != 0; ++part) {
      if (length + 1 >= kCapacity) {
        text_[length_] = 0;
        return false;
      }
      text_[length++] = platform::IsPathSeparator(*part) ? platform::kPathSeparator : *part;
    }
    text_[length] = 0;
    length_ = length;
    return true;
  }
  // Appends the separator unless the path already ends with one.
  [[nodiscard]] bool AppendSeparator() {
    const char16_t separator[] = {platform::kPathSeparator, 0};
    return length_ > 0 && platform::IsPathSeparator(text_[length_ - 1]) ? true : Append(separator);
  }
  // Goes back to an earlier length (from Length()).
  void Truncate(size_t length) {
    if (length < length_) {
      length_ = length;
      text_[length_] = 0;
    }
  }

  [[nodiscard]] const char16_t* Text() const { return text_; }
  [[nodiscard]] size_t Length() const { return length_; }
  [[nodiscard]] bool Empty() const { return length_ == 0; }

 private:
  char16_t text_[kCapacity];
  size_t length_ = 0;
};

}  // namespace kivo

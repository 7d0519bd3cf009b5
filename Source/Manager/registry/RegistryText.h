// RegistryText: the text of a string value, as the helpers read it through 520 bytes.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "registry/RegistryLayout.h"

namespace kivo {

// At most 260 characters, always followed by a NUL.
class RegistryText {
 public:
  static constexpr size_t kCapacity = kStringValueBytes / sizeof(char16_t);

  [[nodiscard]] const char16_t* c_str() const { return text_; }
  [[nodiscard]] size_t size() const { return length_; }
  [[nodiscard]] bool empty() const { return length_ == 0; }
  [[nodiscard]] std::u16string_view view() const { return {text_, length_}; }

  void Assign(std::u16string_view text) {
    assert(text.size() <= kCapacity);
    length_ = text.size() <= kCapacity ? text.size() : kCapacity;
    if (length_ != 0) std::memcpy(text_, text.data(), length_ * sizeof(char16_t));
    text_[length_] = 0;
  }

 private:
  char16_t text_[kCapacity + 1] = {};
  size_t length_ = 0;
};

}  // namespace kivo

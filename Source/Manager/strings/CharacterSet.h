// CharacterSet: which characters a set search accepts, one table lookup per 8-bit code.
#pragma once

#include <cstdint>

namespace kivo {

// Built once per search from a NUL-terminated 16-bit set. A character
// qualifies when it is in the set, or, for a negated search, when it is not.
// Codes below 256 are answered by a 256-bit table; a code of 256 or more
// (only 16-bit storage holds one) is compared with the set's characters.
class CharacterSet {
 public:
  CharacterSet(const char16_t* set, bool negated) : set_(set), negated_(negated) {
    for (const char16_t* c = set; *c != 0; ++c) {
      if (*c < 256) {
        bits_[*c >> 6] |= uint64_t{1} << (*c & 63);
      } else {
        hasHigh_ = true;
      }
    }
    if (negated) {
      for (uint64_t& word : bits_) word = ~word;
    }
  }

  [[nodiscard]] bool Qualifies(uint8_t c) const { return (bits_[c >> 6] >> (c & 63)) & 1; }

  [[nodiscard]] bool Qualifies(char16_t c) const {
    if (c < 256) return Qualifies(static_cast<uint8_t>(c));
    return HoldsHigh(c) != negated_;
  }

 private:
  [[nodiscard]] bool HoldsHigh(char16_t c) const {
    if (!hasHigh_) return false;
    for (const char16_t* member = set_; *member != 0; ++member) {
      if (*member == c) return true;
    }
    return false;
  }

  uint64_t bits_[4] = {};
  const char16_t* set_;
  bool negated_;
  bool hasHigh_ = false;
};

}  // namespace kivo

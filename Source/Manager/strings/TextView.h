// TextView: a run of characters of either width, as an operation reads its source.
#pragma once

#include <cstddef>

namespace kivo {

// `length` characters at `chars`, 8-bit, or 16-bit when `wide`.
struct TextView {
  const void* chars = nullptr;
  size_t length = 0;
  bool wide = false;
};

}  // namespace kivo

// NumberedValue: the name of the i-th value a writer of the shared
// registry tests writes.
#pragma once

#include <string>

namespace kivo::test {

inline std::u16string NumberedValue(int i) {
  const std::string name = "value" + std::to_string(i);
  return std::u16string(name.begin(), name.end());
}

}  // namespace kivo::test

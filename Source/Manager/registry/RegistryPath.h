// RegistryPath: a key path below a root, as a short list of 16-bit text components.
#pragma once

#include <cassert>
#include <cstddef>
#include <initializer_list>

namespace kivo {

// For key operations every component is a key name; for value operations
// the last one is the value name (empty: the default value). A component
// may hold several levels separated by backslashes. The texts are not
// copied: they must outlive the path.
class RegistryPath {
 public:
  static constexpr size_t kMaxComponents = 4;

  RegistryPath(std::initializer_list<const char16_t*> components) {
    assert(components.size() >= 1 && components.size() <= kMaxComponents);
    for (const char16_t* component : components) {
      assert(component != nullptr);
      if (count_ < kMaxComponents) components_[count_++] = component;
    }
  }

  [[nodiscard]] size_t size() const { return count_; }
  [[nodiscard]] const char16_t* operator[](size_t index) const {
    assert(index < count_);
    return components_[index];
  }
  [[nodiscard]] const char16_t* const* begin() const { return components_; }
  [[nodiscard]] const char16_t* const* end() const { return components_ + count_; }

  // The value name of a value path.
  [[nodiscard]] const char16_t* Last() const { return (*this)[count_ - 1]; }
  // The key part of a value path: every component but the last.
  [[nodiscard]] RegistryPath WithoutLast() const {
    RegistryPath keys = *this;
    assert(keys.count_ > 1 && "a value path names at least one key");
    --keys.count_;
    return keys;
  }

 private:
  const char16_t* components_[kMaxComponents] = {};
  size_t count_ = 0;
};

}  // namespace kivo

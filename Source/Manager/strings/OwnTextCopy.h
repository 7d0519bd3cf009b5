// OwnTextCopy: characters that lie in a string's own block, copied aside before it is edited.
#pragma once

#include <cstdint>

namespace kivo {

class CStringObject;

// An edit may move the string's characters and reallocate its block, so a
// source that points into that block (the string itself, or a text taken
// from its buffer) is read from a copy instead. The copy lives as long as
// this holder.
class OwnTextCopy {
 public:
  OwnTextCopy() = default;
  ~OwnTextCopy();
  OwnTextCopy(const OwnTextCopy&) = delete;
  OwnTextCopy& operator=(const OwnTextCopy&) = delete;

  // When the `count` characters of `width` bytes at `chars` overlap the
  // object's block, copies them and points `chars` at the copy. Returns
  // false, with `chars` unchanged, when the copy cannot be allocated.
  [[nodiscard]] bool DetachFrom(const CStringObject& object, const void*& chars, uint32_t count,
                                uint32_t width);

 private:
  void* copy_ = nullptr;
};

}  // namespace kivo

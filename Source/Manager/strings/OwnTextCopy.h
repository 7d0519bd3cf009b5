// OwnTextCopy: characters that lie in a string's own block, copied aside before it is edited.
#pragma once

#include <cstdint>

#include "Platform/Heap.h"
#include "strings/StringObject.h"

namespace kivo {

// An edit may move the string's characters and reallocate its block, so a
// source that points into that block (the string itself, or a text taken
// from its buffer) is read from a copy instead. The copy lives as long as
// this holder.
class OwnTextCopy {
 public:
  OwnTextCopy() = default;
  ~OwnTextCopy() {
    if (copy_ != nullptr) platform::HeapFree(copy_);
  }
  OwnTextCopy(const OwnTextCopy&) = delete;
  OwnTextCopy& operator=(const OwnTextCopy&) = delete;

  // When the `count` characters of `width` bytes at `chars` overlap the
  // object's block, copies them and points `chars` at the copy. Returns
  // false, with `chars` unchanged, when the copy cannot be allocated.
  [[nodiscard]] bool DetachFrom(const CStringObject& object, const void*& chars, uint32_t count,
                                uint32_t width) {
    const size_t bytes = size_t{count} * width;
    return !Overlaps(object, chars, bytes) || CopyAside(chars, bytes);
  }

 private:
  [[nodiscard]] static bool Overlaps(const CStringObject& object, const void* chars, size_t bytes) {
    // Addresses compared as integers: the text may belong to any allocation.
    const auto textBegin = reinterpret_cast<uintptr_t>(chars);
    const auto blockBegin = reinterpret_cast<uintptr_t>(object.buffer);
    return bytes != 0 && textBegin < blockBegin + object.capacity && blockBegin < textBegin + bytes;
  }

  bool CopyAside(const void*& chars, size_t bytes);

  void* copy_ = nullptr;
};

}  // namespace kivo

// OwnTextCopy: the overlap test and the copy.
#include "strings/OwnTextCopy.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

#include "strings/StringObject.h"

namespace kivo {

OwnTextCopy::~OwnTextCopy() { std::free(copy_); }

bool OwnTextCopy::DetachFrom(const CStringObject& object, const void*& chars, uint32_t count,
                             uint32_t width) {
  assert(copy_ == nullptr);
  const size_t bytes = size_t{count} * width;
  if (bytes == 0) return true;
  // Addresses compared as integers: the text may belong to any allocation.
  const auto textBegin = reinterpret_cast<uintptr_t>(chars);
  const auto blockBegin = reinterpret_cast<uintptr_t>(object.buffer);
  const bool overlaps = textBegin < blockBegin + object.capacity && blockBegin < textBegin + bytes;
  if (!overlaps) return true;
  copy_ = std::malloc(bytes);
  if (copy_ == nullptr) return false;
  std::memcpy(copy_, chars, bytes);
  chars = copy_;
  return true;
}

}  // namespace kivo

// OwnTextCopy: the copy, taken only when a source lies in the string's own block.
#include "strings/OwnTextCopy.h"

#include <cassert>
#include <cstring>

namespace kivo {

bool OwnTextCopy::CopyAside(const void*& chars, size_t bytes) {
  assert(copy_ == nullptr);
  copy_ = platform::HeapAllocate(bytes);
  if (copy_ == nullptr) return false;
  std::memcpy(copy_, chars, bytes);
  chars = copy_;
  return true;
}

}  // namespace kivo

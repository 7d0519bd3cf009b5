// Heap: malloc, realloc and free.
#include "Platform/Heap.h"

#include <cstdlib>

namespace kivo::platform {
namespace {

// Passes each call straight to the C library, so its blocks and those of the inline malloc path in
// the header are interchangeable.
class CHeap final : public Heap {
 public:
  void* Allocate(size_t size) override { return std::malloc(size); }
  void* Resize(void* block, size_t size) override { return std::realloc(block, size); }
  void Free(void* block) override { std::free(block); }
};

}  // namespace

template <>
Heap& Seam<Heap>::Default() {
  static CHeap instance;
  return instance;
}

}  // namespace kivo::platform

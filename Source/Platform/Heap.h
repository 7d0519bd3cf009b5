// Heap: the C heap behind the host's memory services and the date objects.
#pragma once

#include <cstddef>

#include "Platform/Seam.h"

namespace kivo::platform {

// malloc, realloc and free. A test replaces it to run out of memory on
// purpose, which the real heap cannot be made to do reliably; blocks may
// outlive the replacement, so it must hand out blocks free() accepts.
class Heap {
 public:
  // Null when no memory is left.
  virtual void* Allocate(size_t size) = 0;
  // Null when no memory is left; the block is then unchanged. A null block
  // allocates a new one.
  virtual void* Resize(void* block, size_t size) = 0;
  // A null block is ignored.
  virtual void Free(void* block) = 0;

 protected:
  ~Heap() = default;
};

}  // namespace kivo::platform

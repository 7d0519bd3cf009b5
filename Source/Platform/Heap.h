// Heap: the C heap behind every block the library allocates.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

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

// The library's own blocks, through whichever heap is installed. Without a
// replacement they are the C heap's, called inline: these sit on the path
// of every string and date, where a call through the interface shows.
inline void* HeapAllocate(size_t size) {
  Heap* replacement = Seam<Heap>::Replacement();
  return replacement != nullptr ? replacement->Allocate(size) : std::malloc(size);
}
inline void* HeapResize(void* block, size_t size) {
  Heap* replacement = Seam<Heap>::Replacement();
  return replacement != nullptr ? replacement->Resize(block, size) : std::realloc(block, size);
}
inline void HeapFree(void* block) {
  Heap* replacement = Seam<Heap>::Replacement();
  if (replacement != nullptr) {
    replacement->Free(block);
  } else {
    std::free(block);
  }
}

// `count` zeroed elements of `size` bytes; null when the product overflows
// or no memory is left.
inline void* HeapAllocateZeroed(size_t count, size_t size) {
  if (size != 0 && count > static_cast<size_t>(-1) / size) return nullptr;
  const size_t bytes = count * size;
  // A zero-byte request still gets a block of its own, as calloc gives.
  void* block = HeapAllocate(bytes != 0 ? bytes : 1);
  if (block != nullptr) std::memset(block, 0, bytes);
  return block;
}

// A base for the library's own classes: `new (std::nothrow)` and `delete`
// reach the heap service, so their objects too can be made to run out.
class HeapAllocated {
 public:
  static void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return HeapAllocate(size);
  }
  static void operator delete(void* block) noexcept { HeapFree(block); }
};

}  // namespace kivo::platform

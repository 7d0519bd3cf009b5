// FailingHeap: a heap that runs out of memory when a test says so.
#pragma once

#include <cstdlib>

#include "Platform/Heap.h"

namespace kivo::test {

// Grants `grants` more requests, then refuses every one until told
// otherwise; a negative `grants` never refuses. Blocks come from malloc, so
// they may be freed after the heap is replaced again. `live` counts the
// blocks it handed out and has not seen freed: a failed operation that
// leaves it changed has leaked or freed what it should not.
class FailingHeap final : public platform::Heap {
 public:
  void* Allocate(size_t size) override {
    if (!Grant()) return nullptr;
    void* block = std::malloc(size);
    if (block != nullptr) ++live;
    return block;
  }
  void* Resize(void* block, size_t size) override {
    if (!Grant()) return nullptr;
    void* resized = std::realloc(block, size);
    if (block == nullptr && resized != nullptr) ++live;
    return resized;
  }
  void Free(void* block) override {
    if (block != nullptr) --live;
    std::free(block);
  }

  void RefuseAll() { grants = 0; }
  void GrantAll() { grants = -1; }

  int grants = -1;
  int requests = 0;
  long live = 0;

 private:
  bool Grant() {
    ++requests;
    if (grants < 0) return true;
    if (grants == 0) return false;
    --grants;
    return true;
  }
};

// Installs a FailingHeap for the lifetime of the scope.
class ScopedFailingHeap {
 public:
  FailingHeap heap;

 private:
  platform::ScopedSeam<platform::Heap> seam_{heap};
};

}  // namespace kivo::test

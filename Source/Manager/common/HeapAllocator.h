// HeapAllocator: standard containers whose blocks come from the heap service.
#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "Platform/Heap.h"

namespace kivo {

// An allocator for the standard containers the library keeps, so that
// their growth too can be made to run out. No memory is std::bad_alloc,
// as from the default allocator: the work that uses these containers runs
// under OutOfMemoryResult or catches it itself.
template <class Element>
struct HeapAllocator {
  static_assert(alignof(Element) <= alignof(std::max_align_t), "the heap aligns for max_align_t");
  using value_type = Element;

  HeapAllocator() = default;
  template <class Other>
  HeapAllocator(const HeapAllocator<Other>&) noexcept {}

  [[nodiscard]] Element* allocate(size_t count) {
    if (count > static_cast<size_t>(-1) / sizeof(Element)) throw std::bad_alloc();
    void* block = platform::HeapAllocate(count * sizeof(Element));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<Element*>(block);
  }
  void deallocate(Element* block, size_t) noexcept { platform::HeapFree(block); }

  template <class Other>
  bool operator==(const HeapAllocator<Other>&) const noexcept {
    return true;
  }
};

template <class Element>
using HeapVector = std::vector<Element, HeapAllocator<Element>>;
using HeapU16String =
    std::basic_string<char16_t, std::char_traits<char16_t>, HeapAllocator<char16_t>>;

}  // namespace kivo

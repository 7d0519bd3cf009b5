// GrowArray: an untyped array of fixed-size elements that grows on access.
#pragma once

#include <cstdint>

#include "kivo/Types.h"

namespace kivo {

// An empty array is all zeros. Every call takes the element size (1 to 255);
// counts and capacities are 16-bit.
struct GrowArray {
  uint16_t count = 0;
  uint16_t capacity = 0;
  void* data = nullptr;

  // The one primitive that touches storage: makes element `index` exist
  // (zero-filling up to it) and returns its address, or null when the array
  // cannot grow (index 0xFFFF, or no memory: the array stays as it was).
  [[nodiscard]] void* ElementAt(uint16_t index, uint8_t elementSize);
  // Copy an element out or in; E_OUTOFMEMORY when ElementAt fails.
  HRESULT Get(uint16_t index, void* destination, uint8_t elementSize);
  HRESULT Set(uint16_t index, const void* source, uint8_t elementSize);
  HRESULT Append(const void* source, uint8_t elementSize);
  [[nodiscard]] uint16_t Count() const { return count; }
  void Clear();

 private:
  bool Grow(uint32_t need, uint8_t elementSize);
};

// A typed view that fixes the element size. Elements may be pointers, so
// sizeof(Element) may be a pointer's size by intent.
// NOLINTBEGIN(bugprone-sizeof-expression)
template <class Element>
struct TypedGrowArray {
  static_assert(sizeof(Element) >= 1 && sizeof(Element) <= 255);
  GrowArray raw;

  [[nodiscard]] Element* ElementAt(uint16_t index) {
    return static_cast<Element*>(raw.ElementAt(index, sizeof(Element)));
  }
  HRESULT Get(uint16_t index, Element* destination) {
    return raw.Get(index, destination, sizeof(Element));
  }
  HRESULT Set(uint16_t index, const Element& source) {
    return raw.Set(index, &source, sizeof(Element));
  }
  HRESULT Append(const Element& source) { return raw.Append(&source, sizeof(Element)); }
  [[nodiscard]] uint16_t Count() const { return raw.Count(); }
  void Clear() { raw.Clear(); }
};
// NOLINTEND(bugprone-sizeof-expression)

}  // namespace kivo

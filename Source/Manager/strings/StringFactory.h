// CStringFactory: creates string objects and recycles small released ones.
#pragma once

#include <cstdint>

#include "Platform/Heap.h"
#include "strings/StringObject.h"

namespace kivo {

class StringOwner;

// One per host. Up to kMaxFree released records with buffers below
// kPoolCapacityLimit bytes wait on a LIFO free list for reuse with either
// storage width.
class CStringFactory : public platform::HeapAllocated {
 public:
  static constexpr uint32_t kMaxFree = 12;
  static constexpr uint32_t kPoolCapacityLimit = CStringObject::kGrowthBytes;

  CStringFactory() = default;
  // Frees the records on the free list; live objects are not tracked.
  ~CStringFactory();
  CStringFactory(const CStringFactory&) = delete;
  CStringFactory& operator=(const CStringFactory&) = delete;

  // New object with count 1, or null when memory is exhausted. A length of
  // CStringObject::kMeasure measures the text up to its NUL; a measured
  // text longer than 65,535 characters is refused (null).
  [[nodiscard]] CStringObject* CreateFromNarrow(const char* text, uint16_t length,
                                                StringOwner* owner);
  // 8-bit storage when every character is below 256.
  [[nodiscard]] CStringObject* CreateFromWide(const char16_t* text, uint16_t length,
                                              StringOwner* owner);
  // Pools the record or returns it to the heap. Inline: every last
  // release of a string comes here.
  void Recycle(CStringObject* object) {
    if (freeCount < kMaxFree && object->capacity < kPoolCapacityLimit) {
      object->nextFree = freeList;
      freeList = object;
      ++freeCount;
      return;
    }
    Free(object);
  }

  uint32_t freeCount = 0;
  CStringObject* freeList = nullptr;

 private:
  CStringObject* TakeRecord(uint32_t bytes, StringOwner* owner);
  // A record with count 1 holding `characters` characters of `text` in
  // storage of Storage's width.
  template <typename Storage, typename Source>
  CStringObject* MakeRecord(const Source* text, uint32_t characters, StringOwner* owner);
  static void Free(CStringObject* record);
};

}  // namespace kivo

// Compare: ordinal three-way comparison with another string object.
#include "kivo/HResult.h"
#include "strings/Comparators.h"
#include "strings/StringObject.h"

namespace kivo {

namespace {

template <typename A>
int32_t CompareWith(const A* chars, uint32_t count, const void* other, bool otherWide,
                    uint32_t otherCount, uint32_t maxCount) {
  return otherWide
             ? CompareChars(chars, static_cast<const char16_t*>(other), count, otherCount, maxCount)
             : CompareChars(chars, static_cast<const char*>(other), count, otherCount, maxCount);
}

}  // namespace

int32_t CStringObject::Compare(IString* other, uint32_t maxCount) {
  if (other == nullptr) return length > 0 ? 1 : 0;
  const void* otherText = nullptr;
  uint8_t otherWide = 0;
  other->GetBuffer(&otherText, &otherWide);
  const uint32_t otherLength = other->GetLength();
  return isWide
             ? CompareWith(WideChars(), length, otherText, otherWide != 0, otherLength, maxCount)
             : CompareWith(NarrowChars(), length, otherText, otherWide != 0, otherLength, maxCount);
}

}  // namespace kivo

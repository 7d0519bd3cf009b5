// Compare: ordinal three-way comparison with another string object.
#include "strings/Comparators.h"
#include "strings/StringObject.h"
#include "strings/StringText.h"

namespace kivo {

namespace {

template <typename A>
int32_t CompareWith(const A* chars, uint32_t count, const TextView& other, uint32_t maxCount) {
  return other.wide ? CompareChars(chars, static_cast<const char16_t*>(other.chars), count,
                                   other.length, maxCount)
                    : CompareChars(chars, static_cast<const char*>(other.chars), count,
                                   other.length, maxCount);
}

}  // namespace

// A null other is an empty string that no maximum count can make larger.
int32_t CStringObject::Compare(IString* other, uint32_t maxCount) {
  if (other == nullptr) return length > 0 ? 1 : 0;
  const TextView text = TextOf(*this, other);
  return isWide ? CompareWith(WideChars(), length, text, maxCount)
                : CompareWith(NarrowChars(), length, text, maxCount);
}

}  // namespace kivo

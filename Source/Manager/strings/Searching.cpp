// The set searches (FindFirstOf and its siblings), FindText and Find.
#include <string>

#include "common/RequiredPointers.h"
#include "kivo/HResult.h"
#include "strings/CharacterSet.h"
#include "strings/ClampRange.h"
#include "strings/StringObject.h"
#include "strings/StringText.h"
#include "strings/SubstringMatcher.h"

namespace kivo {

namespace {

// Stored in the caller's position before any searching, so a miss or an empty range leaves it
// there. It cannot be mistaken for a real index, because string lengths are kept in 16 bits.
constexpr uint32_t kNotFound = 0xFFFFFFFFu;

enum class Direction : uint8_t { kForward, kBackward };

// Writes `position` only on a hit, so the kNotFound that SearchSet stored beforehand survives a
// miss. The position counts from the start of the string in both directions, not from `start`.
template <typename Storage>
bool FindQualifying(const Storage* chars, uint32_t start, uint32_t count,
                    const CharacterSet& members, Direction direction, uint32_t& position) {
  using Code = std::conditional_t<sizeof(Storage) == 1, uint8_t, char16_t>;
  // 8-bit characters are read as unsigned. Where plain char is signed, 0xE9 would otherwise widen
  // to 0xFFE9 instead of 0x00E9 and be looked up as a different character.
  const auto* codes = reinterpret_cast<const Code*>(chars);
  if (direction == Direction::kForward) {
    for (uint32_t at = start; at < start + count; ++at) {
      if (members.Qualifies(codes[at])) {
        position = at;
        return true;
      }
    }
  } else {
    // The test compares before it decrements, so the body sees start + count - 1 down to start.
    // With start 2 and count 3 it visits 4, 3, 2; with start 0 the unsigned index never wraps
    // inside the body.
    for (uint32_t at = start + count; at-- > start;) {
      if (members.Qualifies(codes[at])) {
        position = at;
        return true;
      }
    }
  }
  return false;
}

// The first position of the clamped range, examined in the given direction,
// whose character is in the set (or, negated, is not).
HRESULT SearchSet(CStringObject& object, const char16_t* set, uint32_t start, uint32_t count,
                  uint32_t* position, bool negated, Direction direction) {
  if (AnyNull(set, position)) return E_POINTER;
  *position = kNotFound;
  ClampRange(object.length, start, count);
  if (count == 0) return S_FALSE;
  // Negation is handed to the set, so the scan asks the same Qualifies question for the "Of" and
  // "NotOf" searches.
  const CharacterSet members(set, negated);
  const bool found =
      object.isWide
          ? FindQualifying(object.WideChars(), start, count, members, direction, *position)
          : FindQualifying(object.NarrowChars(), start, count, members, direction, *position);
  return found ? S_OK : S_FALSE;
}

template <typename Storage, typename Pattern>
bool MatchIn(const Storage* chars, uint32_t start, uint32_t count, const Pattern* pattern,
             size_t patternLength, uint32_t& position) {
  // The match offset is relative to `start`, hence the addition below: a range starting at 4 with
  // a match at offset 3 reports 7. Using a local also keeps `position` untouched on a miss.
  uint32_t offset = 0;
  if (!FindSubstring(chars + start, chars + start + count, pattern, pattern + patternLength,
                     offset)) {
    return false;
  }
  position = start + offset;
  return true;
}

template <typename Pattern>
bool MatchPattern(CStringObject& object, uint32_t start, uint32_t count, const Pattern* pattern,
                  uint32_t& position) {
  const size_t patternLength = std::char_traits<Pattern>::length(pattern);
  // A pattern longer than the range cannot fit in it. An empty pattern passes this test, even for
  // a count of 0.
  if (count < patternLength) return false;
  return object.isWide
             ? MatchIn(object.WideChars(), start, count, pattern, patternLength, position)
             : MatchIn(object.NarrowChars(), start, count, pattern, patternLength, position);
}

}  // namespace

HRESULT CStringObject::FindFirstOf(const char16_t* set, uint32_t start, uint32_t count,
                                   uint32_t* position) {
  return SearchSet(*this, set, start, count, position, false, Direction::kForward);
}

HRESULT CStringObject::FindFirstNotOf(const char16_t* set, uint32_t start, uint32_t count,
                                      uint32_t* position) {
  return SearchSet(*this, set, start, count, position, true, Direction::kForward);
}

HRESULT CStringObject::FindLastOf(const char16_t* set, uint32_t start, uint32_t count,
                                  uint32_t* position) {
  return SearchSet(*this, set, start, count, position, false, Direction::kBackward);
}

// For "ab  " and a set holding only the space, the scan rejects indexes 3 and 2 and reports 1, the
// last character to keep when trimming.
HRESULT CStringObject::FindLastNotOf(const char16_t* set, uint32_t start, uint32_t count,
                                     uint32_t* position) {
  return SearchSet(*this, set, start, count, position, true, Direction::kBackward);
}

// The pattern runs to its NUL. An empty pattern is found at the range's
// start, unless the range is empty; a 16-bit pattern holding a character
// above 255 is never in 8-bit storage.
HRESULT CStringObject::FindText(const void* pattern, uint32_t start, uint32_t count,
                                uint32_t isWideText, uint32_t* position) {
  if (AnyNull(pattern, position)) return E_POINTER;
  *position = kNotFound;
  ClampRange(length, start, count);
  // This must come before the matching, since MatchPattern's length test would let an empty
  // pattern through on an empty range.
  if (count == 0) return S_FALSE;
  bool found = false;
  if (isWideText != 0) {
    const auto* wide = static_cast<const char16_t*>(pattern);
    // Only 8-bit storage can be ruled out this way; `*position` already holds kNotFound here.
    if (!isWide && NeedsWide(wide)) return S_FALSE;
    found = MatchPattern(*this, start, count, wide, *position);
  } else {
    found = MatchPattern(*this, start, count, static_cast<const char*>(pattern), *position);
  }
  return found ? S_OK : S_FALSE;
}

// The pattern object's text up to its first 0 character; its length is not
// consulted.
HRESULT CStringObject::Find(IString* pattern, uint32_t start, uint32_t count, uint32_t* position) {
  // The object is checked here because FindText sees only the characters taken from it. FindText
  // then does the clamping and picks the comparison width from `text.wide`.
  if (AnyNull(pattern, position)) return E_POINTER;
  const TextView text = TextOf(*this, pattern);
  return FindText(text.chars, start, count, text.wide, position);
}

}  // namespace kivo

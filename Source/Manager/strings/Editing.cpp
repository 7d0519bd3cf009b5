// The eleven edit entries: each names a range of the string and a source, then ReplaceRange.
#include <cstring>

#include "kivo/HResult.h"
#include "strings/ClampRange.h"
#include "strings/ReplaceRange.h"
#include "strings/StringObject.h"
#include "strings/StringText.h"

namespace kivo {

namespace {

// Characters before the NUL among the first `bound` ones; the text is never
// read past the bound.
template <typename Char>
[[nodiscard]] uint32_t MeasureUpTo(const Char* text, uint64_t bound) {
  uint64_t n = 0;
  while (n < bound && text[n] != 0) ++n;
  return static_cast<uint32_t>(n);
}

// A text argument as a source: null is empty; a count of kToEnd measures up
// to the NUL, any other count looks no further than start + count
// characters (summed without wrapping).
[[nodiscard]] TextView TextSource(const void* text, uint32_t start, uint32_t count, bool wide) {
  if (text == nullptr) return {};
  const uint64_t bound = count == IString::kToEnd ? UINT64_MAX : uint64_t{start} + uint64_t{count};
  if (wide) return {text, MeasureUpTo(static_cast<const char16_t*>(text), bound), true};
  if (count == IString::kToEnd) {
    return {text, static_cast<uint32_t>(std::strlen(static_cast<const char*>(text))), false};
  }
  const auto* nul = std::memchr(text, 0, bound);
  const uint64_t measured =
      nul == nullptr ? bound : static_cast<const char*>(nul) - static_cast<const char*>(text);
  return {text, static_cast<uint32_t>(measured), false};
}

// A string-object argument as a source: null is an empty 8-bit text.
[[nodiscard]] TextView SourceOf(const CStringObject& object, IString* source) {
  return source == nullptr ? TextView{} : TextOf(object, source);
}

// The shared entry: S_FALSE when the position or the source start lies
// beyond its end, nothing to do when both clamped ranges are empty.
HRESULT Edit(CStringObject& object, uint32_t position, uint32_t count, const TextView& source,
             uint32_t sourceStart, uint32_t sourceCount) {
  if (sourceStart > source.length || position > object.length) return S_FALSE;
  ClampRange(source.length, sourceStart, sourceCount);
  ClampRange(object.length, position, count);
  if (sourceCount == 0 && count == 0) return S_OK;
  return ReplaceRange(object, position, count, source.chars, sourceStart, sourceCount, source.wide);
}

// The entry with a text source. The text was measured over start + count
// characters summed without wrapping, so its range is cut the same way: a
// count that runs past the text's end is cut there however large it is.
HRESULT EditText(CStringObject& object, uint32_t position, uint32_t count, const void* text,
                 uint32_t start, uint32_t textCount, uint32_t isWideText) {
  const TextView source = TextSource(text, start, textCount, isWideText != 0);
  if (uint64_t{start} + textCount > source.length) textCount = IString::kToEnd;
  return Edit(object, position, count, source, start, textCount);
}

}  // namespace

HRESULT CStringObject::Assign(IString* source, uint32_t start, uint32_t count) {
  return Edit(*this, 0, length, SourceOf(*this, source), start, count);
}

HRESULT CStringObject::Prepend(IString* source, uint32_t start, uint32_t count) {
  return Edit(*this, 0, 0, SourceOf(*this, source), start, count);
}

HRESULT CStringObject::Append(IString* source, uint32_t start, uint32_t count) {
  return Edit(*this, length, 0, SourceOf(*this, source), start, count);
}

HRESULT CStringObject::Insert(uint32_t position, IString* source, uint32_t start, uint32_t count) {
  return Edit(*this, position, 0, SourceOf(*this, source), start, count);
}

HRESULT CStringObject::Remove(uint32_t position, uint32_t count) {
  return Edit(*this, position, count, TextView{}, 0, 0);
}

HRESULT CStringObject::Replace(uint32_t position, uint32_t count, IString* source, uint32_t start,
                               uint32_t sourceCount) {
  return Edit(*this, position, count, SourceOf(*this, source), start, sourceCount);
}

HRESULT CStringObject::AssignText(const void* text, uint32_t start, uint32_t count,
                                  uint32_t isWideText) {
  return EditText(*this, 0, length, text, start, count, isWideText);
}

HRESULT CStringObject::PrependText(const void* text, uint32_t start, uint32_t count,
                                   uint32_t isWideText) {
  return EditText(*this, 0, 0, text, start, count, isWideText);
}

HRESULT CStringObject::AppendText(const void* text, uint32_t start, uint32_t count,
                                  uint32_t isWideText) {
  return EditText(*this, length, 0, text, start, count, isWideText);
}

HRESULT CStringObject::InsertText(uint32_t position, const void* text, uint32_t start,
                                  uint32_t count, uint32_t isWideText) {
  return EditText(*this, position, 0, text, start, count, isWideText);
}

HRESULT CStringObject::ReplaceText(uint32_t position, uint32_t count, const void* text,
                                   uint32_t start, uint32_t textCount, uint32_t isWideText) {
  return EditText(*this, position, count, text, start, textCount, isWideText);
}

}  // namespace kivo

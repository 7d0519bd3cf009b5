// Seeded random sequences of edits and searches, checked step by step against a std::u16string.
#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "RandomText.h"
#include "StorageWidths.h"

namespace kivo::test {
namespace {

// Clamp treats this count as "up to the end" before it does any arithmetic with it.
constexpr uint32_t kAll = IString::kToEnd;
// The position a search must report when it finds nothing, together with S_FALSE.
constexpr uint32_t kNotFound = 0xFFFFFFFF;

// The model: the characters, and whether the storage is 16-bit.
struct Model {
  // A std::u16string holds any character, so the model needs no conversion of its own; the width
  // is tracked beside it as a prediction.
  std::u16string chars;
  bool wide = false;
};

// Cuts a range to the text. The start is clamped first, because length - start would wrap if start
// were larger. With length 5, start 3 and count 0x80000004 become 3 and 2, and start 7 becomes 5
// with count 0. The sum is taken in 64 bits so that a huge count cannot wrap and pass as a short
// one.
void Clamp(uint64_t length, uint32_t& start, uint32_t& count) {
  if (start > length) start = static_cast<uint32_t>(length);
  if (count == kAll || uint64_t{start} + count > length) {
    count = static_cast<uint32_t>(length - start);
  }
}

bool HasHigh(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c > 0xFF; });
}

// The model of every edit entry: replace (position, count) of the model by
// the selected part of a source of sourceLength characters.
HRESULT ModelEdit(Model& model, uint32_t position, uint32_t count, const std::u16string& source,
                  uint64_t sourceLength, uint32_t start, uint32_t sourceCount) {
  // Must come before Clamp, which would turn a start past the end into a valid empty range and
  // hide the S_FALSE case.
  if (start > sourceLength || position > model.chars.size()) return S_FALSE;
  Clamp(sourceLength, start, sourceCount);
  Clamp(model.chars.size(), position, count);
  if (sourceCount == 0 && count == 0) return S_OK;
  const std::u16string selected = source.substr(start, sourceCount);
  // count has been clamped to what the model holds, so the subtraction cannot wrap. Returning
  // before the replace leaves the model unchanged, as a refused edit must.
  if (model.chars.size() - count + sourceCount > IString::kMaxLength) return E_OUTOFMEMORY;
  model.chars.replace(position, count, selected);
  // Only the selected characters can widen the string. Removing the last high character does not
  // narrow it again.
  model.wide = model.wide || HasHigh(selected);
  return S_OK;
}

// Holds the generator and the helpers that draw arguments for Step. Sizes are kept small and
// ranges often run slightly past the end, so boundary cases come up often.
class ModelTest : public StringTest {
 protected:
  ModelTest() : random_(0) {}

  // bound must not be 0, as it is the divisor; callers with a size that may be 0 add to it or test
  // it first.
  uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(random_() % bound); }
  bool OneIn(uint32_t n) { return Below(n) == 0; }

  // Positions and counts near the string's size, past it, or "to the end".
  uint32_t Position(size_t size) {
    // For size 5, one draw in eight gives 6 to 8, all out of range. The others give 0 to 5, where
    // 5 is the valid position at the end.
    if (OneIn(8)) return static_cast<uint32_t>(size + 1 + Below(3));
    return Below(static_cast<uint32_t>(size + 1));
  }
  // A quarter of the draws are kAll, and a tenth of the rest have the top bit set. The remainder
  // run from 0 to size + 2, so they can pass the end slightly even from position 0.
  uint32_t Count(size_t size) {
    if (OneIn(4)) return kAll;
    if (OneIn(10)) return 0x80000000u + Below(5);
    return Below(static_cast<uint32_t>(size + 3));
  }
  // Gives 0 to 8 characters. A text from the wide alphabet may still fit in 8 bits, since that
  // alphabet has low characters too, so callers test with HasHigh.
  std::u16string Text(bool narrowOnly) {
    const std::u16string& alphabet = narrowOnly || OneIn(2) ? kNarrowAlphabet : kWideAlphabet;
    return RandomText(random_, Below(9), alphabet);
  }
  Storage AnyStorage(const std::u16string& text) {
    const auto storages = StoragesFor(text);
    return storages[Below(static_cast<uint32_t>(storages.size()))];
  }

  void ExpectMatches(IString* string, const Model& model) {
    ASSERT_EQ(Contents(string), model.chars);
    ASSERT_EQ(IsWide(string), model.wide);
  }

  // One random operation on the string and on the model; checks its result.
  void Step(IString* string, Model& model);

  // All random choices come from this one generator, so adding or reordering a draw changes every
  // later step of a seed.
  std::mt19937 random_;
};

// Each case draws its arguments, works out the expected result from the model and makes the same
// call on the string. Text and object edits have two of the twelve numbers each and so come up
// twice as often as the others.
void ModelTest::Step(IString* string, Model& model) {
  const size_t size = model.chars.size();
  switch (Below(12)) {
    case 0:
    case 1: {  // a text edit, 8- or 16-bit, sometimes from the string's own buffer
      const uint32_t position = Position(size);
      const uint32_t count = OneIn(3) ? 0 : Count(size);
      std::u16string text;
      std::string narrow;
      const void* pointer = nullptr;
      bool wideText = false;
      // The text is a copy of the model's characters, so ModelEdit can change the model while
      // still reading the old source. The pointer stays usable because nothing touches the string
      // between GetBuffer and the edit.
      if (OneIn(4)) {
        uint8_t ownWide = 0;
        ASSERT_EQ(string->GetBuffer(&pointer, &ownWide), S_OK);
        wideText = ownWide != 0;
        text = model.chars;
      } else {
        wideText = OneIn(2);
        text = Text(!wideText);
        narrow = ToNarrow(text);
        pointer = wideText ? static_cast<const void*>(text.c_str()) : narrow.c_str();
      }
      const uint32_t start = Position(text.size());
      const uint32_t textCount = Count(text.size());
      // With a count, the text is measured no further than start + count: start 2 and count 3 of 8
      // characters give 5. A start past the text still exceeds this value, so ModelEdit returns
      // S_FALSE.
      const uint64_t measured = textCount == kAll
                                    ? text.size()
                                    : std::min<uint64_t>(text.size(), uint64_t{start} + textCount);
      const HRESULT expected = ModelEdit(model, position, count, text, measured, start, textCount);
      ASSERT_EQ(string->ReplaceText(position, count, pointer, start, textCount, wideText),
                expected);
      return;
    }
    case 2:
    case 3: {  // an object edit, sometimes with the string itself as the source
      const bool self = OneIn(3);
      // Copied even when the source is the string itself, because ModelEdit must read the
      // characters from before the edit.
      const std::u16string text = self ? model.chars : Text(false);
      IString* source = self ? string : Make(text, AnyStorage(text));
      const uint32_t start = Position(text.size());
      const uint32_t sourceCount = Count(text.size());
      switch (Below(4)) {
        case 0: {
          const HRESULT expected = ModelEdit(model, 0, kAll, text, text.size(), start, sourceCount);
          ASSERT_EQ(string->Assign(source, start, sourceCount), expected);
          return;
        }
        case 1: {
          const HRESULT expected = ModelEdit(model, static_cast<uint32_t>(size), 0, text,
                                             text.size(), start, sourceCount);
          ASSERT_EQ(string->Append(source, start, sourceCount), expected);
          return;
        }
        case 2: {
          const uint32_t position = Position(size);
          const HRESULT expected =
              ModelEdit(model, position, 0, text, text.size(), start, sourceCount);
          ASSERT_EQ(string->Insert(position, source, start, sourceCount), expected);
          return;
        }
        default: {
          const uint32_t position = Position(size);
          const uint32_t count = Count(size);
          const HRESULT expected =
              ModelEdit(model, position, count, text, text.size(), start, sourceCount);
          ASSERT_EQ(string->Replace(position, count, source, start, sourceCount), expected);
          return;
        }
      }
    }
    case 4: {
      const uint32_t position = Position(size);
      const uint32_t count = Count(size);
      // A removal is modelled as a replacement by an empty source.
      const HRESULT expected = ModelEdit(model, position, count, u"", 0, 0, 0);
      ASSERT_EQ(string->Remove(position, count), expected);
      return;
    }
    case 5: {  // fill, mostly to the current length
      const std::u16string pattern = Text(false);
      const uint32_t repeat = OneIn(2) ? kAll : Below(4);
      HRESULT expected = S_OK;
      // An empty pattern cannot fill a nonzero length. It is accepted when the string is empty or
      // the repeat is a number, since the new length is then 0.
      if (repeat == kAll && pattern.empty() && size != 0) {
        expected = E_INVALIDARG;
      } else {
        const size_t newLength = repeat == kAll ? size : pattern.size() * repeat;
        // The loop ends because an empty pattern gets here only with a new length of 0.
        std::u16string filled;
        while (filled.size() < newLength) filled += pattern;
        model.chars = filled.substr(0, newLength);
        model.wide = model.wide || HasHigh(pattern);
      }
      ASSERT_EQ(string->Fill(pattern.c_str(), repeat), expected);
      return;
    }
    case 6: {
      const bool upper = OneIn(2);
      // A fresh string with the same characters and width shows whether the string's history of
      // edits affects the case change.
      IString* reference = Make(model.chars, model.wide ? Storage::kWide : Storage::kNarrow);
      ASSERT_EQ(reference->ChangeCase(upper), S_OK);
      ASSERT_EQ(string->ChangeCase(upper), S_OK);
      model.chars = Contents(reference);  // the table itself is checked elsewhere
      return;
    }
    case 7: {
      ASSERT_EQ(string->Compact(), S_OK);
      // Compact is the one step that can make the model narrow again.
      model.wide = HasHigh(model.chars);
      return;
    }
    case 8: {  // a set search
      const std::u16string set = Text(false);
      uint32_t start = Position(size);
      uint32_t count = Count(size);
      // Keeps the unclamped range for the call, so the string has to do its own clamping.
      const uint32_t given[] = {start, count};
      const bool negated = OneIn(2);
      const bool backwards = OneIn(2);
      Clamp(size, start, count);
      std::optional<uint32_t> found;
      // For start 2 and count 3, a backward search visits 4, 3, 2. An empty range is never entered
      // and finds nothing, even for a negated search.
      for (uint32_t step = 0; step < count && !found; ++step) {
        const uint32_t at = backwards ? start + count - 1 - step : start + step;
        if ((set.find(model.chars[at]) != std::u16string::npos) != negated) found = at;
      }
      uint32_t position = 0;
      HRESULT result;
      if (backwards) {
        result = negated ? string->FindLastNotOf(set.c_str(), given[0], given[1], &position)
                         : string->FindLastOf(set.c_str(), given[0], given[1], &position);
      } else {
        result = negated ? string->FindFirstNotOf(set.c_str(), given[0], given[1], &position)
                         : string->FindFirstOf(set.c_str(), given[0], given[1], &position);
      }
      ASSERT_EQ(result, found ? S_OK : S_FALSE);
      ASSERT_EQ(position, found.value_or(kNotFound));
      return;
    }
    case 9: {  // a text search, often for a piece of the string itself
      std::u16string pattern = Text(false);
      if (size != 0 && !OneIn(3)) pattern = model.chars.substr(Below(size), 1 + Below(4));
      uint32_t start = Position(size);
      uint32_t count = Count(size);
      const uint32_t given[] = {start, count};
      Clamp(size, start, count);
      std::optional<uint32_t> found;
      // std::u16string would find an empty pattern in an empty range, but FindText must not.
      if (count != 0) {
        const size_t at = model.chars.substr(start, count).find(pattern);
        if (at != std::u16string::npos) found = static_cast<uint32_t>(start + at);
      }
      uint32_t position = 0;
      // A pattern with high characters has to be passed as 16-bit; its narrow copy is cut to low
      // bytes and goes unused.
      const bool wide = HasHigh(pattern) || OneIn(2);
      const std::string narrow = ToNarrow(pattern);
      const void* text = wide ? static_cast<const void*>(pattern.c_str()) : narrow.c_str();
      ASSERT_EQ(string->FindText(text, given[0], given[1], wide, &position),
                found ? S_OK : S_FALSE);
      ASSERT_EQ(position, found.value_or(kNotFound));
      return;
    }
    case 10: {
      const std::u16string other = Text(false);
      const uint32_t maxCount = OneIn(2) ? kAll : Below(10);
      std::u16string_view a = model.chars;
      std::u16string_view b = other;
      // The limit applies only if both texts have that many characters; otherwise they are
      // compared whole. "abc" and "abcd" are equal for 3 but differ for 4.
      if (static_cast<int32_t>(maxCount) >= 0 && maxCount <= std::min(a.size(), b.size())) {
        a = a.substr(0, maxCount);
        b = b.substr(0, maxCount);
      }
      const int order = a.compare(b);
      ASSERT_EQ(string->Compare(Make(other, AnyStorage(other)), maxCount),
                order < 0 ? -1 : (order > 0 ? 1 : 0));
      return;
    }
    default: {
      uint32_t start = Position(size);
      uint32_t count = Count(size);
      std::u16string copy(size + 2, 0xAAAA);
      uint32_t copied = 0;
      // Unlike the edits, a start past the end is not refused here: it gives S_OK with nothing
      // copied.
      ASSERT_EQ(string->CopyToWide(copy.data(), start, count, &copied), S_OK);
      Clamp(size, start, count);
      ASSERT_EQ(copied, count);
      ASSERT_EQ(copy.substr(0, count), model.chars.substr(start, count));
      return;
    }
  }
}

TEST_F(ModelTest, RandomSequencesMatchTheModel) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    random_.seed(seed);
    const std::u16string initial = Text(false);
    Model model{initial, false};
    const Storage storage = AnyStorage(initial);
    model.wide = storage == Storage::kWide;
    IString* string = Make(initial, storage);
    for (int step = 0; step < 300; ++step) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step);
      // An ASSERT inside Step leaves only Step. Without this wrapper the loop would go on with a
      // string and model that no longer agree.
      ASSERT_NO_FATAL_FAILURE(Step(string, model));
      ASSERT_NO_FATAL_FAILURE(ExpectMatches(string, model));
    }
  }
}

}  // namespace
}  // namespace kivo::test

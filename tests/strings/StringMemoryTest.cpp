// Strings when the heap runs out: creation, growth, Format, Clone and Substring.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FailingHeap.h"
#include "RefCount.h"
#include "StringProbes.h"
#include "exports/HostAcquisition.h"
#include "kivo/HResult.h"

namespace kivo::test {
namespace {

// Format takes its arguments as integers of pointer size, so text is passed by its address.
uintptr_t Slot(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// Width is compared along with the text, since an edit that failed after widening would leave the
// same characters in different storage.
struct Snapshot {
  std::u16string text;
  bool wide;
  bool operator==(const Snapshot&) const = default;
};

Snapshot SnapshotOf(IString* string) { return {Contents(string), IsWide(string)}; }

// The members exist before SetUp and outlast TearDown, so failing is there from before the host is
// acquired until after it is released.
class StringMemory : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(AcquireHost(&host), S_OK); }
  void TearDown() override { host->Release(); }

  // Runs `edit` on a new string holding `initial`, the heap granting 0, 1,
  // 2, ... requests, until it succeeds. Each refusal must give
  // E_OUTOFMEMORY with the string as it was and no block gained or lost.
  void SweepEdit(const char16_t* initial, const std::function<HRESULT(IString*)>& edit,
                 const std::u16string& expected) {
    // An edit that needs two requests fails with 0 and 1 grants and succeeds with 2, so each of
    // its requests is refused once. The bound of 16 ends the sweep if an edit never succeeds.
    for (int grants = 0; grants < 16; ++grants) {
      heap.GrantAll();
      IString* string = nullptr;
      ASSERT_EQ(host->CreateWideString(initial, &string), S_OK);
      // A pooled record may bring a larger buffer; the edit must have to grow.
      ASSERT_EQ(string->Compact(), S_OK);
      const Snapshot before = SnapshotOf(string);
      // Counted after the string exists and before the limit is set, so only blocks the edit
      // itself gains or loses show up.
      const long live = heap.live;
      heap.grants = grants;
      const HRESULT result = edit(string);
      // Lifted before the checks, so that nothing but the edit runs short of memory.
      heap.GrantAll();
      if (result == S_OK) {
        // Success without a single grant would mean that no refusal was tested at all.
        EXPECT_GT(grants, 0) << "the edit needed no memory";
        EXPECT_EQ(Contents(string), expected);
        string->Release();
        return;
      }
      EXPECT_EQ(result, E_OUTOFMEMORY) << "with " << grants << " grants";
      EXPECT_EQ(SnapshotOf(string), before) << "with " << grants << " grants";
      // Catches a block obtained before the refused request and then not given back.
      EXPECT_EQ(heap.live, live) << "with " << grants << " grants";
      string->Release();
    }
    ADD_FAILURE() << "the edit never succeeded";
  }

  CHost* host = nullptr;
  ScopedFailingHeap failing;
  // Declared after failing because it refers into it, and members are initialized in order of
  // declaration.
  FailingHeap& heap = failing.heap;
};

TEST_F(StringMemory, CreationWithoutMemoryReleasesTheHeldStringAndLeavesNull) {
  // Refused at the record, then at its buffer.
  for (int grants : {0, 1}) {
    IString* held = nullptr;
    ASSERT_EQ(host->CreateNarrowString("held", &held), S_OK);
    held->AddRef();
    const long live = heap.live;
    heap.grants = grants;
    IString* holder = held;
    EXPECT_EQ(host->CreateNarrowString("narrow", &holder), E_OUTOFMEMORY);
    EXPECT_EQ(holder, nullptr);
    held->AddRef();
    holder = held;
    // The first creation may have used up the grants, so they are set again. With 1 grant the
    // record is obtained and its buffer refused, and the record must be given back for the live
    // count to match.
    heap.grants = grants;
    EXPECT_EQ(host->CreateWideString(u"wide \u263A", &holder), E_OUTOFMEMORY);
    EXPECT_EQ(holder, nullptr);
    heap.GrantAll();
    EXPECT_EQ(heap.live, live) << grants;
    EXPECT_EQ(RefCount(held), 1u);
    held->Release();
  }
}

TEST_F(StringMemory, GrowingWithoutMemoryLeavesTheStringAsItWas) {
  // The edits refer to these texts by reference or address, so they have to live until the sweeps
  // at the end have run.
  const std::u16string longNarrow(100, u'n');
  const std::u16string longWide(100, u'\u263A');
  const std::string longBytes(100, 'b');
  // The initial texts are short, so each edit outgrows a compacted buffer: "abcdefgh" with its NUL
  // has 12 bytes, and appended to itself it needs 17. In that case the source is the very buffer
  // being replaced, and must be read before it goes.
  struct Case {
    const char* name;
    const char16_t* initial;
    std::function<HRESULT(IString*)> edit;
    std::u16string expected;
  } cases[] = {
      {"append narrow", u"abc",
       [&](IString* s) { return s->AppendText(longBytes.c_str(), 0, 100, 0); },
       u"abc" + std::u16string(100, u'b')},
      {"append wide to narrow", u"abc",
       [&](IString* s) { return s->AppendText(longWide.c_str(), 0, 100, 1); }, u"abc" + longWide},
      {"insert", u"abc",
       [&](IString* s) { return s->InsertText(1, longNarrow.c_str(), 0, 100, 1); },
       u"a" + longNarrow + u"bc"},
      {"append itself", u"abcdefgh", [](IString* s) { return s->Append(s, 0, 8); },
       u"abcdefghabcdefgh"},
      {"set a wide character", u"abc", [](IString* s) { return s->SetChar(0, 0x263A); },
       u"\u263Abc"},
      {"reserve", u"abc", [](IString* s) { return s->Reserve(200, 1); }, u"abc"},
      {"format", u"abc",
       [&](IString* s) {
         // %S reads 16-bit text, so the result is 102 characters and the 8-bit string has to widen
         // as well as grow.
         const uintptr_t args[] = {Slot(longWide.c_str())};
         return s->Format(u"<%S>", args);
       },
       u"<" + longWide + u">"},
      {"format from its own buffer", u"abcdefgh",
       [](IString* s) {
         const void* buffer = nullptr;
         uint8_t isWide = 0;
         s->GetBuffer(&buffer, &isWide);
         // Both arguments point into the buffer that Format replaces, so it must finish reading
         // before it overwrites or frees it. The address is fetched inside the edit because each
         // sweep step has a new string.
         const uintptr_t args[] = {Slot(buffer), Slot(buffer)};
         return s->Format(u"%s and %s", args);
       },
       u"abcdefgh and abcdefgh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SweepEdit(c.initial, c.edit, c.expected);
  }
}

TEST_F(StringMemory, CloneAndSubstringWithoutMemoryLeaveTheVariableAlone) {
  IString* source = nullptr;
  ASSERT_EQ(host->CreateNarrowString("source text", &source), S_OK);
  IString* other = nullptr;
  ASSERT_EQ(host->CreateNarrowString("other", &other), S_OK);
  const long live = heap.live;
  heap.RefuseAll();
  // holder gets no count of its own: unlike a failed creation, a failed Clone or Substring neither
  // releases nor clears the variable, and the count of 1 at the end confirms it.
  IString* holder = other;
  EXPECT_EQ(source->Clone(&holder), E_OUTOFMEMORY);
  EXPECT_EQ(holder, other);
  EXPECT_EQ(source->Substring(1, 4, &holder), E_OUTOFMEMORY);
  EXPECT_EQ(holder, other);
  heap.GrantAll();
  EXPECT_EQ(heap.live, live);
  EXPECT_EQ(Contents(source), u"source text");
  EXPECT_EQ(RefCount(other), 1u);
  other->Release();
  source->Release();
}

}  // namespace
}  // namespace kivo::test

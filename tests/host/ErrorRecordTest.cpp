// The host's error record: what it holds, the references it takes and gives back.
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "TestEnvironment.h"

namespace kivo::test {
namespace {

// The four outs of GetError, as one set of holders.
struct ErrorOuts {
  // Passes the holders as they stand, null or filled: GetError gives back what a holder had before
  // writing the new reference, so repeated calls leak nothing.
  HRESULT Get(IHost* host) { return host->GetError(&text1, &code, &text2, &object); }
  // Gives back the references the holders own.
  void Release() {
    for (IUnknown** holder :
         {reinterpret_cast<IUnknown**>(&text1), reinterpret_cast<IUnknown**>(&text2), &object}) {
      // Nulled after its release, so a second call does nothing.
      if (*holder != nullptr) (*holder)->Release();
      *holder = nullptr;
    }
  }

  IString* text1 = nullptr;
  // Starts nonzero, so a 0 read afterwards proves that GetError wrote it.
  uint32_t code = 0xBAD;
  IString* text2 = nullptr;
  IUnknown* object = nullptr;
};

class ErrorRecord : public ::testing::Test {
 protected:
  // Leaves one reference each on a and b, the fixture's own. The counts in the tests build on it:
  // 1, plus one per slot of the record, plus one per holder.
  void SetUp() override {
    ASSERT_EQ(GetHost(&host), S_OK);
    ASSERT_EQ(host->CreateNarrowString("first", &a), S_OK);
    ASSERT_EQ(host->CreateWideString(u"second \u263A", &b), S_OK);
  }
  void TearDown() override {
    // The record gives back its references while the fixture's objects are still alive. A test
    // that released a itself sets it to null, hence the checks.
    host->ClearError();
    if (a != nullptr) a->Release();
    if (b != nullptr) b->Release();
    host->Release();
  }

  TempRegistry registry;
  IHost* host = nullptr;
  IString* a = nullptr;
  IString* b = nullptr;
  CountedObject object;
};

// An empty record answers S_FALSE and still writes the outs it is given: 0xBAD becomes 0. All four
// outs may be null.
TEST_F(ErrorRecord, FreshHostHasNoErrorAndNullHoldersStayNull) {
  ErrorOuts outs;
  EXPECT_EQ(outs.Get(host), S_FALSE);
  EXPECT_EQ(outs.code, 0u);
  EXPECT_EQ(outs.text1, nullptr);
  EXPECT_EQ(outs.text2, nullptr);
  EXPECT_EQ(outs.object, nullptr);
  EXPECT_EQ(host->GetError(nullptr, nullptr, nullptr, nullptr), S_FALSE);
}

TEST_F(ErrorRecord, GetErrorSharesTheRecordOnceWhateverTheHoldersHeld) {
  ASSERT_EQ(host->SetError(a, 7, b, &object), S_OK);
  EXPECT_EQ(RefCount(a), 2u);
  EXPECT_EQ(RefCount(b), 2u);
  EXPECT_EQ(object.count, 2u);

  ErrorOuts outs;
  // The first call raises each count from 2 to 3. The second gives back the holder's reference and
  // takes a new one, so 3 stays.
  for (int call = 0; call < 2; ++call) {
    ASSERT_EQ(outs.Get(host), S_OK);
    EXPECT_EQ(outs.code, 7u);
    EXPECT_EQ(outs.text1, a);
    EXPECT_EQ(outs.text2, b);
    EXPECT_EQ(outs.object, &object);
    EXPECT_EQ(RefCount(a), 3u) << "call " << call;
    EXPECT_EQ(RefCount(b), 3u) << "call " << call;
    EXPECT_EQ(object.count, 3u) << "call " << call;
  }
  // A holder with another string gives it up for the recorded one.
  IString* other = nullptr;
  ASSERT_EQ(host->CreateNarrowString("other", &other), S_OK);
  // One reference for the local and one for the holder; GetError drops the holder's and leaves 1.
  other->AddRef();
  outs.text1->Release();
  outs.text1 = other;
  ASSERT_EQ(host->GetError(&outs.text1, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(outs.text1, a);
  EXPECT_EQ(RefCount(other), 1u);
  other->Release();
  outs.Release();
}

TEST_F(ErrorRecord, NoErrorReleasesWhatTheHoldersHeld) {
  IString* holder = a;
  // The holder needs a reference of its own, because GetError releases it even with no error to
  // hand out: a goes 1, 2, 1.
  a->AddRef();
  uint32_t code = 3;
  EXPECT_EQ(host->GetError(&holder, &code, nullptr, nullptr), S_FALSE);
  EXPECT_EQ(holder, nullptr);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(RefCount(a), 1u);
}

TEST_F(ErrorRecord, SecondSetErrorReplacesTheFirstAndReleasesIt) {
  ASSERT_EQ(host->SetError(a, 1, nullptr, &object), S_OK);
  ASSERT_EQ(host->SetError(nullptr, 2, b, nullptr), S_OK);
  EXPECT_EQ(RefCount(a), 1u);
  EXPECT_EQ(object.count, 1u);
  EXPECT_EQ(RefCount(b), 2u);
  ErrorOuts outs;
  outs.text1 = a;
  a->AddRef();
  ASSERT_EQ(outs.Get(host), S_OK);
  EXPECT_EQ(outs.code, 2u);
  EXPECT_EQ(outs.text1, nullptr);
  EXPECT_EQ(outs.text2, b);
  EXPECT_EQ(outs.object, nullptr);
  EXPECT_EQ(RefCount(a), 1u);
  outs.Release();
}

TEST_F(ErrorRecord, SetErrorMayRepeatWhatOnlyTheRecordHolds) {
  // Both slots of the record take a reference, so a stands at 3, and at 2 once the fixture lets
  // go.
  ASSERT_EQ(host->SetError(a, 1, a, nullptr), S_OK);
  IString* onlyInRecord = a;
  a->Release();
  a = nullptr;
  // The string is now owned by nothing but the record being replaced. Were the old references
  // released before the new one is taken, it would be freed while in use.
  ASSERT_EQ(host->SetError(onlyInRecord, 2, nullptr, nullptr), S_OK);
  IString* text1 = nullptr;
  ASSERT_EQ(host->GetError(&text1, nullptr, nullptr, nullptr), S_OK);
  ASSERT_EQ(text1, onlyInRecord);
  EXPECT_EQ(text1->GetLength(), 5u);
  EXPECT_EQ(RefCount(text1), 2u);
  text1->Release();
}

TEST_F(ErrorRecord, ClearErrorReleasesAndOnEmptyChangesNothing) {
  EXPECT_EQ(host->ClearError(), S_OK);
  ASSERT_EQ(host->SetError(a, 9, b, &object), S_OK);
  EXPECT_EQ(host->ClearError(), S_OK);
  EXPECT_EQ(RefCount(a), 1u);
  EXPECT_EQ(RefCount(b), 1u);
  EXPECT_EQ(object.count, 1u);
  EXPECT_EQ(host->GetError(nullptr, nullptr, nullptr, nullptr), S_FALSE);
  EXPECT_EQ(host->ClearError(), S_OK);
}

// A class name declared outside a missing-class report is a counted string
// too; the sanitizer build sees it leak if the host's end forgets it.
TEST(ErrorRecordAtHostEnd, FinalReleaseReleasesDeclaredClassNames) {
  TempRegistry registry;
  IHost* host = nullptr;
  ASSERT_EQ(GetHost(&host), S_OK);
  const GUID clsid = {0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  EXPECT_EQ(host->DeclareClass(1, u"CDeclaredButNeverReported", &clsid, 2), S_OK);
  EXPECT_EQ(host->Release(), 0u);
}

TEST(ErrorRecordAtHostEnd, FinalReleaseReleasesTheRecordedObject) {
  TempRegistry registry;
  CountedObject object;
  IHost* host = nullptr;
  ASSERT_EQ(GetHost(&host), S_OK);
  IString* text = nullptr;
  ASSERT_EQ(host->CreateNarrowString("recorded", &text), S_OK);
  // The record holds the text twice, so it outlives the release below. No ClearError follows: the
  // host's end alone must bring the object from 2 back to 1.
  ASSERT_EQ(host->SetError(text, 1, text, &object), S_OK);
  text->Release();
  EXPECT_EQ(object.count, 2u);
  EXPECT_EQ(host->Release(), 0u);
  EXPECT_EQ(object.count, 1u);
}

}  // namespace
}  // namespace kivo::test

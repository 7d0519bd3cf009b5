// Ref and Object: the reference each holder owns, and typed QueryInterface.
#include <gtest/gtest.h>

#include <utility>

#include "kivo/ModuleBase.h"
#include "kivo/Ref.h"

namespace {

// Checks reference counting with a probe object that reports its own count, while liveProbes tells
// whether probes were destroyed. Tests create a probe through NewProbe or a bare new, pass it
// between Ref holders, and compare the count after each step. liveProbes is shared by the tests,
// so each has to end with its probes gone or the next one's check for zero would fail.
struct ICounterProbe : IUnknown {
  virtual uint32_t Count() = 0;

 protected:
  ~ICounterProbe() = default;
};
constexpr GUID IID_ICounterProbe = {
    0x4FC33AD8, 0xC622, 0x453E, {0x8E, 0x7A, 0x4D, 0x40, 0xA4, 0x7A, 0xAE, 0x75}};

}  // namespace

KIVO_INTERFACE_ID(ICounterProbe, IID_ICounterProbe);

namespace {

int liveProbes = 0;

// Reports its own count; the count tests read it through the interface.
class Probe final : public kivo::Object<Probe, ICounterProbe> {
 public:
  Probe() { ++liveProbes; }
  ~Probe() { --liveProbes; }
  // Release returns what is left, so a count of 2 goes to 3 and back to 2. The caller must hold a
  // reference, or this Release would be the last.
  uint32_t Count() override {
    AddRef();
    return Release();
  }
};

using kivo::Ref;

// A new probe already counts one reference; Adopt takes that one over instead of adding another.
Ref<ICounterProbe> NewProbe() { return Ref<ICounterProbe>::Adopt(new Probe); }

TEST(Ref, HoldsExactlyOneReferencePerHolder) {
  {
    Ref<ICounterProbe> first = NewProbe();
    EXPECT_EQ(first->Count(), 1u);
    Ref<ICounterProbe> copy = first;
    EXPECT_EQ(first->Count(), 2u);
    Ref<ICounterProbe> moved = std::move(copy);
    EXPECT_FALSE(copy);  // NOLINT(bugprone-use-after-move): moved-from holders are empty
    EXPECT_EQ(first->Count(), 2u);
    moved = first;  // self-family assignment keeps the balance
    EXPECT_EQ(first->Count(), 2u);
    moved = nullptr;
    EXPECT_EQ(first->Count(), 1u);
    // Releasing the old object before taking the new one would destroy the probe here.
    first = first;
    EXPECT_EQ(first->Count(), 1u);
  }
  EXPECT_EQ(liveProbes, 0);
}

TEST(Ref, ShareAddsAReferenceAndDetachHandsItOver) {
  ICounterProbe* raw = new Probe;
  {
    Ref<ICounterProbe> shared = Ref<ICounterProbe>::Share(raw);
    EXPECT_EQ(raw->Count(), 2u);
  }
  // The shared holder returned only its own reference; the one from new remains.
  EXPECT_EQ(raw->Count(), 1u);
  Ref<ICounterProbe> held;
  held.Attach(raw);
  ICounterProbe* back = held.Detach();
  EXPECT_FALSE(held);
  EXPECT_EQ(back, raw);
  EXPECT_EQ(raw->Release(), 0u);
  EXPECT_EQ(liveProbes, 0);
}

// An operation that fills an out-parameter overwrites it: Put() must have
// released the earlier object, or it would leak.
TEST(Ref, PutReleasesWhatWasHeldBeforeTheCallFillsIt) {
  Ref<ICounterProbe> holder = NewProbe();
  ICounterProbe** slot = holder.Put();
  EXPECT_EQ(liveProbes, 0);
  EXPECT_EQ(*slot, nullptr);
  *slot = new Probe;
  EXPECT_EQ(holder->Count(), 1u);
  holder.Reset();
  EXPECT_EQ(liveProbes, 0);
}

TEST(Ref, AsAnswersTheInterfacesTheObjectImplements) {
  Ref<ICounterProbe> probe = NewProbe();
  Ref<IUnknown> unknown;
  ASSERT_EQ(probe.As(&unknown), S_OK);
  EXPECT_EQ(probe->Count(), 2u);
  Ref<ICounterProbe> again;
  ASSERT_EQ(unknown.As(&again), S_OK);
  EXPECT_EQ(again, probe);

  Ref<IString> notImplemented = Ref<IString>::Adopt(nullptr);
  EXPECT_EQ(probe.As(&notImplemented), E_NOINTERFACE);
  EXPECT_FALSE(notImplemented);
  // Held by probe, unknown and again; the refused request added nothing.
  EXPECT_EQ(probe->Count(), 3u);

  Ref<ICounterProbe> empty;
  EXPECT_EQ(empty.As(&unknown), E_POINTER);
  // A failed As also empties the target, which held the probe until now.
  EXPECT_FALSE(unknown);
}

TEST(Object, QueryInterfaceRefusesANullOutAndUnknownIds) {
  Ref<ICounterProbe> probe = NewProbe();
  EXPECT_EQ(probe->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  // Starts non-null, so the check below proves that the refusal wrote null.
  void* out = &out;
  EXPECT_EQ(probe->QueryInterface(IID_IHost, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(probe->Count(), 1u);
}

}  // namespace

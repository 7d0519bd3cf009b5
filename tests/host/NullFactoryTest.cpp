// A host whose string factory could not be allocated makes no strings.
#include <gtest/gtest.h>

#include "exports/HostAcquisition.h"
#include "kivo/Guids.h"
#include "kivo/HResult.h"
#include "strings/StringFactory.h"

namespace kivo {
namespace {

// Counting references shows who let go: creation gives 1 and this test's AddRef 2, the failed
// narrow call drops one, the second AddRef restores 2, and the failed wide call drops one again,
// so the last Release must return 0.
TEST(NullFactory, CreationFailsAndReleasesWhatTheHolderHeld) {
  CHost* host = nullptr;
  ASSERT_EQ(AcquireHost(&host), S_OK);
  IString* held = nullptr;
  ASSERT_EQ(host->CreateNarrowString("held", &held), S_OK);
  IString* keep = held;
  keep->AddRef();

  // Put back before the host's last release, so the host goes with the factory it came with.
  CStringFactory* factory = host->stringFactory;
  host->stringFactory = nullptr;
  EXPECT_EQ(host->CreateNarrowString("x", &held), E_OUTOFMEMORY);
  EXPECT_EQ(held, nullptr);
  held = keep;
  keep->AddRef();
  EXPECT_EQ(host->CreateWideString(u"x", &held), E_OUTOFMEMORY);
  EXPECT_EQ(held, nullptr);
  IString* version = nullptr;
  uint32_t major = 0;
  EXPECT_EQ(host->GetVersion(&major, nullptr, nullptr, &version), E_OUTOFMEMORY);
  EXPECT_EQ(major, 5u);
  EXPECT_EQ(version, nullptr);
  host->stringFactory = factory;

  EXPECT_EQ(keep->Release(), 0u);
  EXPECT_EQ(host->Release(), 0u);
}

}  // namespace
}  // namespace kivo

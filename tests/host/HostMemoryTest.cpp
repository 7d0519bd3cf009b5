// A host without memory: none is made, or one whose string factory is missing makes no strings.
#include <gtest/gtest.h>

#include "FailingHeap.h"
#include "exports/HostAcquisition.h"
#include "kivo/Guids.h"
#include "kivo/HResult.h"

namespace kivo {
namespace {

TEST(HostMemory, NoMemoryForTheHostGivesNoHost) {
  test::ScopedFailingHeap failing;
  failing.heap.RefuseAll();
  CHost* host = reinterpret_cast<CHost*>(&failing);  // any non-null value
  EXPECT_EQ(AcquireHost(&host), E_OUTOFMEMORY);
  EXPECT_EQ(host, nullptr);
  EXPECT_EQ(gHOST, nullptr);
  failing.heap.GrantAll();
  ASSERT_EQ(AcquireHost(&host), S_OK);
  EXPECT_EQ(host->Release(), 0u);
  EXPECT_EQ(failing.heap.live, 0);
}

TEST(HostMemory, WithoutAStringFactoryTheHostMakesNoStrings) {
  CHost* host = nullptr;
  test::ScopedFailingHeap failing;
  failing.heap.grants = 1;  // the host, not its string factory
  ASSERT_EQ(AcquireHost(&host), S_OK);
  failing.heap.GrantAll();
  IString* string = nullptr;
  EXPECT_EQ(host->CreateNarrowString("x", &string), E_OUTOFMEMORY);
  EXPECT_EQ(string, nullptr);
  EXPECT_EQ(host->CreateWideString(u"x", &string), E_OUTOFMEMORY);
  EXPECT_EQ(string, nullptr);
  IString* version = nullptr;
  uint32_t major = 0;
  EXPECT_EQ(host->GetVersion(&major, nullptr, nullptr, &version), E_OUTOFMEMORY);
  EXPECT_EQ(major, 5u);
  EXPECT_EQ(version, nullptr);
  EXPECT_EQ(host->Release(), 0u);
  EXPECT_EQ(failing.heap.live, 0);
}

}  // namespace
}  // namespace kivo

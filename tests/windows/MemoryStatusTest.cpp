// The machine's memory from GlobalMemoryStatusEx, in the device's 32-bit figures.
#include <gtest/gtest.h>

#include "Platform/MemoryStatus.h"

namespace kivo::test {
namespace {

TEST(WindowsMemoryStatus, FiguresAreThereAndAvailableIsNoMoreThanTotal) {
  platform::MemoryFigures figures = platform::Seam<platform::MemoryStatus>::Get().Read();
  EXPECT_GT(figures.totalPhysical, 0u);
  EXPECT_GT(figures.availablePhysical, 0u);
  EXPECT_LE(figures.availablePhysical, figures.totalPhysical);
}

}  // namespace
}  // namespace kivo::test

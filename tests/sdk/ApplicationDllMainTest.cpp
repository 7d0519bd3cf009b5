// An application may define a DllMain of its own (code ported from the
// device often does): the library must still run its own entry at load.
#include <gtest/gtest.h>

#include <cstdint>

#include "TestEnvironment.h"
#include "kivo/Exports.h"
#include "kivo/HResult.h"

namespace {

int gApplicationEntryCalls = 0;

}  // namespace

extern "C" int32_t DllMain(void*, uint32_t, void*) {
  ++gApplicationEntryCalls;
  return 1;
}

namespace {

TEST(ApplicationDllMain, LeavesTheLibrarysOwnEntryToRunAtLoad) {
  EXPECT_EQ(gApplicationEntryCalls, 0);
  // Registering needs the library's handle, which only its own entry records.
  const kivo::test::TempRegistry registry;
  EXPECT_EQ(DllRegisterServer(), S_OK);
  EXPECT_EQ(DllUnregisterServer(), S_OK);
}

}  // namespace

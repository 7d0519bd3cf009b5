// HostFixture: a white-box test's own registry file and host.
#pragma once

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "exports/HostAcquisition.h"
#include "kivo/HResult.h"

namespace kivo::test {

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(AcquireHost(&host), S_OK); }
  void TearDown() override {
    if (host != nullptr) host->Release();
  }

  TempRegistry registry;
  CHost* host = nullptr;
};

}  // namespace kivo::test

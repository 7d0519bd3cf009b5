// HostTest: a black-box test's own registry file and the process's host.
#pragma once

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "kivo/Kivo.h"

namespace kivo::test {

// The registry is set before the host exists, so nothing the host reads or
// writes reaches the user's own.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(GetHost(&host), S_OK); }
  void TearDown() override {
    if (host != nullptr) host->Release();
    host = nullptr;
  }

  TempRegistry registry;
  IHost* host = nullptr;
};

}  // namespace kivo::test

// Test support for the examples: the module files and a host on a fresh registry.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TestEnvironment.h"
#include "kivo/Exports.h"
#include "kivo/Ref.h"

namespace kivo::test {

inline std::string ExampleModule(const char* name) {
  return std::string(KIVO_EXAMPLE_MODULE_DIR) + "/" + name + ".dll";
}

inline const char* const kExampleModules[] = {"GreeterModule", "CounterModule", "AdderModule"};

// A registry and alert log of the test's own, and the host on them.
class ExampleFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(GetHost(host_.Put()), S_OK); }

  TempRegistry registry_;
  ScopedEnvironment alerts_{"KIVO_ALERT_LOG", (registry_.folder() / "alerts.log").string()};
  Ref<IHost> host_;
};

}  // namespace kivo::test

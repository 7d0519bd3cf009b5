// example-app: registers the modules it is given and uses one object of each class.
#include <cstdio>
#include <string>

#include "ExampleModules.h"

namespace {

class ExampleApp : public kivo::test::ExampleFixture {};

std::string RunCapturingOutput(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  *status = pclose(pipe);
  return output;
}

TEST_F(ExampleApp, GreetsCountsAndAdds) {
  std::string command = KIVO_EXAMPLE_APP;
  for (const char* name : kivo::test::kExampleModules) {
    command += " '" + kivo::test::ExampleModule(name) + "'";
  }
  int status = -1;
  const std::string output = RunCapturingOutput(command + " 2>&1", &status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output, "Hello, world!\nsecond ticket: 2\n40 + 2 = 42\n");
}

}  // namespace

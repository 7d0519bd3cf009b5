// example-app: registers the modules it is given and uses one object of each class.
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "ExampleModules.h"

namespace {

class ExampleApp : public kivo::test::ExampleFixture {};

TEST_F(ExampleApp, GreetsCountsAndAdds) {
  std::vector<std::string> modules;
  for (const char* name : kivo::test::kExampleModules) {
    modules.push_back(kivo::test::ExampleModule(name));
  }
  const kivo::test::ProgramRun run = kivo::test::RunProgram(KIVO_EXAMPLE_APP, modules);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, kivo::test::AsTextStream("Hello, world!\nsecond ticket: 2\n40 + 2 = 42\n"));
  EXPECT_EQ(run.err, "");
}

}  // namespace

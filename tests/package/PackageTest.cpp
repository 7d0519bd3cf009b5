// The installed package: complete, versioned, relocatable, usable from outside.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

// status is what pclose returns, a wait status and not the exit code: 0 is success, but exit code
// 1 reads as 256 on Linux. It is -1 if the command could not be started.
struct ShellRun {
  int status;
  std::string output;
};

ShellRun Shell(const std::string& command) {
  ShellRun run{-1, ""};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  // A line longer than 511 characters arrives in pieces, which the appending joins again.
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  // Waits for the command to end, so it comes after the output has been read to its end.
  run.status = pclose(pipe);
  return run;
}

// Single quotes keep spaces and dollar signs in a path from the shell; the path itself must not
// contain a single quote.
std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

// Has to match the consumer's final printf, "Kivo major.minor.build installed", so KIVO_VERSION
// has to consist of those three numbers.
const std::string kExpectedOutput = "Kivo " KIVO_VERSION " installed\n";

// Installs into one prefix and then moves the tree: everything must still
// point into where it now lies.
class Package : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path staging = temp_ / "staging";
    const ShellRun install =
        Shell(std::string(KIVO_CMAKE) + " --install " KIVO_BUILD_DIR " --prefix " + Quote(staging));
    // A fatal failure in SetUp keeps the test body from running, so no test works on a
    // half-installed tree.
    ASSERT_EQ(install.status, 0) << install.output;
    // Both folders lie in temp_, so the rename stays within one file system.
    fs::rename(staging, prefix_);
  }

  // Runs the consumer with the library found in the prefix, on a registry
  // of the test's own.
  void ExpectConsumerRuns(const fs::path& consumer, const fs::path& module) {
    const ShellRun run = Shell("LD_LIBRARY_PATH=" + Quote(prefix_ / KIVO_LIBDIR) +
                               " KIVO_REGISTRY=" + Quote(temp_ / "registry.db") + " " +
                               Quote(consumer) + " " + Quote(module));
    // The consumer returns 2 to 8 for the step that failed, and the wait status carries that in
    // its high byte: a library that does not load, 6, shows here as 1536.
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, kExpectedOutput);
  }

  // Configures and builds an outside CMake project against the prefix.
  void BuildWithCMake(const std::string& source, const fs::path& build) {
    // CMAKE_PREFIX_PATH leads find_package to the moved tree. The flags option is quoted as a
    // whole because the flags may contain spaces.
    const ShellRun configure =
        Shell(std::string(KIVO_CMAKE) + " -S " + Quote(source) + " -B " + Quote(build) +
              " -DCMAKE_PREFIX_PATH=" + Quote(prefix_) +
              " -DCMAKE_CXX_COMPILER=" KIVO_CXX " -DCMAKE_C_COMPILER=" KIVO_CC
              " '-DCMAKE_CXX_FLAGS=" KIVO_CONSUMER_FLAGS "'");
    // ASSERT leaves only this helper, so callers check HasFatalFailure before they use the build.
    ASSERT_EQ(configure.status, 0) << configure.output;
    const ShellRun compile = Shell(std::string(KIVO_CMAKE) + " --build " + Quote(build));
    ASSERT_EQ(compile.status, 0) << compile.output;
  }

  // Runs the example application built from the installed sources on the
  // given modules, on a registry of the test's own.
  void ExpectExampleAppRuns(const fs::path& app, const std::vector<fs::path>& modules) {
    // Unlike ExpectConsumerRuns this sets no LD_LIBRARY_PATH: the app has to find the library by
    // itself. Calls within one test share examples.db, so a second run starts on what the first
    // left.
    std::string command = "KIVO_REGISTRY=" + Quote(temp_ / "examples.db") + " " + Quote(app);
    for (const fs::path& module : modules) command += " " + Quote(module);
    const ShellRun run = Shell(command);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "Hello, world!\nsecond ticket: 2\n40 + 2 = 42\n");
  }

  kivo::test::TempDirectory temp_;
  // Initialised from temp_, which therefore has to be declared first.
  fs::path prefix_ = temp_ / "moved";
};

TEST_F(Package, InstallsTheVersionedLibraryHeadersToolAndBothPackageFiles) {
  const fs::path lib = prefix_ / KIVO_LIBDIR;
  for (const fs::path& file :
       {lib / ("libKivo.so." KIVO_VERSION), lib / "libKivo.so.5", lib / "libKivo.so",
        prefix_ / "include/kivo/Kivo.h", prefix_ / "include/kivo/ModuleBase.h",
        prefix_ / "bin/kivo", lib / "cmake/Kivo/KivoConfig.cmake",
        lib / "cmake/Kivo/KivoConfigVersion.cmake", lib / "cmake/Kivo/KivoModule.cmake",
        lib / "pkgconfig/kivo.pc", lib / "kivo/examples/GreeterModule.dll",
        lib / "kivo/examples/CounterModule.dll", lib / "kivo/examples/AdderModule.dll",
        prefix_ / "share/kivo/examples/CMakeLists.txt",
        prefix_ / "share/kivo/examples/adder/AdderModule.c"}) {
    EXPECT_TRUE(fs::exists(file)) << file;
  }
  // The link has to hold a bare file name; an absolute target would still point into the staging
  // folder after the move.
  EXPECT_EQ(fs::read_symlink(lib / "libKivo.so.5"), "libKivo.so." KIVO_VERSION);
  const ShellRun soname = Shell("objdump -p " + Quote(lib / "libKivo.so"));
  // The soname is what programs linked against the library ask the loader for. The 5 is written
  // out here and in the file list, so a new major version changes both.
  EXPECT_NE(soname.output.find("SONAME               libKivo.so.5"), std::string::npos)
      << soname.output;

  // The moved tool runs and names its own version and its library's.
  const ShellRun version = Shell("KIVO_REGISTRY=" + Quote(temp_ / "registry.db") + " " +
                                 Quote(prefix_ / "bin/kivo") + " version");
  EXPECT_EQ(version.status, 0) << version.output;
  // rfind with position 0 matches only at the start, so more text may follow the library's
  // version.
  EXPECT_EQ(version.output.rfind("kivo " KIVO_VERSION "\nKivo library " KIVO_VERSION, 0), 0u)
      << version.output;

  // Nothing installed names the staging folder it was installed into.
  const ShellRun staging = Shell("grep -rl " + Quote(temp_ / "staging") + " " + Quote(prefix_));
  // grep exits with 1 when it finds nothing, so the empty list of files is the proof, not the
  // status.
  EXPECT_EQ(staging.output, "");
}

TEST_F(Package, AnOutsideCMakeProjectFindsAndUsesIt) {
  const fs::path build = temp_ / "cmake-build";
  BuildWithCMake(KIVO_CONSUMER_SOURCE, build);
  if (HasFatalFailure()) return;
  // The package's targets name the files where the install put them.
  const std::string library = (prefix_ / KIVO_LIBDIR / ("libKivo.so." KIVO_VERSION)).string();
  // The file comes from the consumer project's configuration: the library's path twice, then the
  // tool's.
  EXPECT_EQ(Shell("cat " + Quote(build / "package-files.txt")).output,
            library + "\n" + library + "\n" + (prefix_ / "bin/kivo").string() + "\n");
  ExpectConsumerRuns(build / "consumer", build / "ConsumerModule.dll");
}

// Each installed example on its own, as a user copies it: the modules (the
// adder in C), then the application that creates an object of each.
TEST_F(Package, EachInstalledExampleBuildsOnItsOwnAndTheAppRunsThem) {
  const fs::path examples = prefix_ / "share/kivo/examples";
  std::vector<fs::path> modules;
  for (const char* name : {"greeter", "counter", "adder"}) {
    BuildWithCMake((examples / name).string(), temp_ / name);
    if (HasFatalFailure()) return;
    // Looks only at the top level of the build folder, so each example has to put its DLL there.
    for (const fs::directory_entry& entry : fs::directory_iterator(temp_ / name)) {
      if (entry.path().extension() == ".dll") modules.push_back(entry.path());
    }
  }
  // Also guards modules[0] and modules[1] below, which are the greeter and the counter because the
  // loop appends in build order.
  ASSERT_EQ(modules.size(), 3u);
  BuildWithCMake((examples / "app").string(), temp_ / "app");
  if (HasFatalFailure()) return;
  ExpectExampleAppRuns(temp_ / "app/example-app", modules);

  // The C module also builds from the pkg-config flags alone, warning-free.
  const fs::path adder = temp_ / "AdderModule.dll";
  // The shell replaces $(...) with the flags and splits them into words. With -Werror, a warning
  // from the installed headers under C11 fails the build. No --libs is given: the module links
  // without the library.
  const ShellRun plugin =
      Shell(std::string(KIVO_CC) + " -std=c11 -pedantic -Wall -Wextra -Werror $(PKG_CONFIG_PATH=" +
            Quote(prefix_ / KIVO_LIBDIR / "pkgconfig") +
            " pkg-config --cflags kivo) -shared -fPIC -fvisibility=hidden " +
            Quote(examples / "adder/AdderModule.c") + " -o " + Quote(adder));
  ASSERT_EQ(plugin.status, 0) << plugin.output;
  // Same app and same expected output, with only the CMake-built adder swapped for this one.
  ExpectExampleAppRuns(temp_ / "app/example-app", {modules[0], modules[1], adder});
}

TEST_F(Package, FindPackageAcceptsItsComponentsAndNamesAnUnknownOne) {
  struct Case {
    std::string components;
    bool found;
  };
  int run = 0;
  for (const Case& c :
       {Case{"Kivo;Headers;kivo", true}, Case{"Headers", true}, Case{"Headers;Nonsense", false}}) {
    // Each case has its own build folder, so no cached result carries over. The quotes around the
    // components matter: a bare semicolon would end the shell command.
    const ShellRun configure =
        Shell(std::string(KIVO_CMAKE) + " -S " KIVO_COMPONENTS_SOURCE " -B " +
              Quote(temp_ / ("components-" + std::to_string(++run))) + " -DCMAKE_PREFIX_PATH=" +
              Quote(prefix_) + " '-DKIVO_COMPONENTS=" + c.components + "'");
    EXPECT_EQ(configure.status == 0, c.found) << c.components << "\n" << configure.output;
    if (!c.found) {
      EXPECT_NE(configure.output.find("Kivo has no component Nonsense"), std::string::npos)
          << configure.output;
    }
  }
}

TEST_F(Package, AnOutsideProjectBuildsWithPkgConfig) {
  // An assignment before the command name, so the text works both at the start of a command and
  // inside $(...).
  const std::string pkgConfig =
      "PKG_CONFIG_PATH=" + Quote(prefix_ / KIVO_LIBDIR / "pkgconfig") + " pkg-config ";
  const ShellRun flags = Shell(pkgConfig + "--cflags --libs kivo");
  ASSERT_EQ(flags.status, 0) << flags.output;
  // The flags have to name the moved prefix, not the one the install was given.
  EXPECT_NE(flags.output.find(prefix_.string()), std::string::npos) << flags.output;
  const ShellRun version = Shell(pkgConfig + "--modversion kivo");
  EXPECT_EQ(version.output, KIVO_VERSION "\n");

  const std::string compiler = std::string(KIVO_CXX) + " -std=c++20 " KIVO_CONSUMER_FLAGS " $(" +
                               pkgConfig + "--cflags kivo) ";
  const fs::path consumer = temp_ / "consumer";
  const fs::path module = temp_ / "ConsumerModule.dll";
  // The libraries follow the source file because linkers resolve from left to right and may drop a
  // library named before anything needs it.
  const ShellRun app = Shell(compiler + KIVO_CONSUMER_SOURCE "/Consumer.cpp -o " + Quote(consumer) +
                             " $(" + pkgConfig + "--libs kivo) -ldl");
  ASSERT_EQ(app.status, 0) << app.output;
  const ShellRun plugin =
      Shell(compiler +
            "-shared -fPIC -fvisibility=hidden " KIVO_CONSUMER_SOURCE "/ConsumerModule.cpp -o " +
            Quote(module));
  ASSERT_EQ(plugin.status, 0) << plugin.output;
  ExpectConsumerRuns(consumer, module);
}

}  // namespace

// A module that crashes or hangs in the scan: other processes go on, later scans skip it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#ifdef _WIN32
#include <memory>

#include "BackgroundProgram.h"
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "HostFixture.h"
#include "ModuleTestSupport.h"
#include "Platform/Files.h"
#include "RegistryProbe.h"
#include "TestModules.h"
#include "host/Host.h"
#include "registry/FaultedModules.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

#ifdef _WIN32
// Without fork, the scanning process is `kivo scan`, on the system registry
// this process shares.
using Scanner = std::unique_ptr<BackgroundProgram>;

bool Started(const Scanner& scanner) { return scanner->started(); }
int ExitCodeOf(const Scanner& scanner) { return scanner->WaitForExit(60s); }
#else
using Scanner = pid_t;

bool Started(Scanner scanner) { return scanner > 0; }
// Exit code of a finished child; 128 + the signal when a signal ended it.
int ExitCodeOf(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
#endif

class ScanFaults : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    WriteModuleEntryFor(kStaleModule, u"/gone/stale.dll");
    CopyDll(KIVO_TEST_MODULE_PAIR, tree / "pair.dll");
    SetRootDirectory(U16(tree.path()));
  }
  // A rescan in a process of its own, which exits 0 when the scan returns.
  Scanner StartScan() {
#ifdef _WIN32
    return std::make_unique<BackgroundProgram>(
        KIVO_TOOL, std::vector<std::string>{"scan", "--root", tree.path().string()},
        streams / "scan.out", streams / "scan.err");
#else
    pid_t child = fork();
    if (child == 0) _exit(host->Rescan() == S_OK ? 0 : 1);
    return child;
#endif
  }
  int ScanInChild() { return ExitCodeOf(StartScan()); }
  // Whether the registry holds a mark for `path`, whatever its process.
  static bool Marked(const std::u16string& path) {
    ScopedKey key(OpenKeyPath(HKEY_LOCAL_MACHINE, {kFaultedModulesKey}, KEY_READ));
    uint32_t size = 0;
    return key && platform::Seam<platform::Registry>::Get().QueryValue(
                      key.get(), path.c_str(), nullptr, nullptr, &size) == 0;
  }
  // The path the scan names a file of the tree by: the folder as given, the
  // system's separator, the name.
  [[nodiscard]] std::u16string Scanned(const char16_t* name) const {
    return U16(tree.path()) + platform::kPathSeparator + name;
  }
  static std::vector<std::u16string> Faulted() {
    std::vector<std::u16string> paths;
    for (const HeapU16String& path : FaultedModulePaths()) paths.emplace_back(path);
    return paths;
  }

  static constexpr GUID kStaleModule = TestGuid(8, 0);
  TempDirectory tree;
  TempDirectory streams;
};

TEST_F(ScanFaults, AModuleThatKillsTheScanIsSkippedUntilItChanges) {
  const fs::path crashing = tree / "crashing.dll";
  CopyDll(KIVO_TEST_MODULE_CRASHING, crashing);

  EXPECT_NE(ScanInChild(), 0) << "the module's crash ends the scanning process";
  // It died before writing anything: the old registrations stand.
  EXPECT_TRUE(ModuleEntryExists(kStaleModule));
  EXPECT_FALSE(ModuleEntryExists(kPairModule));
  EXPECT_EQ(Faulted(), std::vector<std::u16string>{Scanned(u"crashing.dll")});

  // The next scan, in a fresh process, skips it and registers the rest.
  EXPECT_EQ(ScanInChild(), 0);
  EXPECT_FALSE(ModuleEntryExists(kStaleModule));
  EXPECT_TRUE(ModuleEntryExists(kPairModule));
  EXPECT_TRUE(ClassEntryExists(kAlphaClass));
  EXPECT_EQ(Faulted(), std::vector<std::u16string>{Scanned(u"crashing.dll")}) << "still skipped";
  EXPECT_EQ(ScanInChild(), 0);

  // A new version of the file is tried again.
  fs::last_write_time(crashing, fs::last_write_time(crashing) + 2s);
  EXPECT_TRUE(Faulted().empty());
  EXPECT_NE(ScanInChild(), 0);
  EXPECT_EQ(Faulted(), std::vector<std::u16string>{Scanned(u"crashing.dll")});

  // Once the file is gone, the scan forgets it.
  fs::remove(crashing);
  EXPECT_EQ(ScanInChild(), 0);
  EXPECT_FALSE(Marked(Scanned(u"crashing.dll")));
}

TEST_F(ScanFaults, AModuleThatHangsHoldsUpNoOtherProcess) {
  const fs::path sleeping = tree / "sleeping.dll";
  CopyDll(KIVO_TEST_MODULE_SLEEPING, sleeping);
  Scanner scanner = StartScan();
  ASSERT_TRUE(Started(scanner));
  bool running = false;
  for (auto end = std::chrono::steady_clock::now() + 20s;
       !running && std::chrono::steady_clock::now() < end;) {
    running = Marked(Scanned(u"sleeping.dll"));
    if (!running) std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(running) << "the scan never reached the sleeping module";

  // Another process writes at once while the module sleeps, and sees the
  // registrations as they were before the scan.
  const auto start = std::chrono::steady_clock::now();
  bool wrote = false;
  platform::RegistryStatus status = platform::Seam<platform::Registry>::Get().Atomically([&] {
    wrote = SUCCEEDED(WriteDwordValue(HKEY_LOCAL_MACHINE, {u"Software\\Other", u"value"}, 1));
    return platform::kRegSuccess;
  });
  EXPECT_EQ(status, platform::kRegSuccess);
  EXPECT_TRUE(wrote);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_TRUE(ModuleEntryExists(kStaleModule));
  EXPECT_FALSE(ModuleEntryExists(kPairModule));
  EXPECT_TRUE(Faulted().empty()) << "a module running in a live process is no fault";

  // A scan killed while the module runs counts it as the cause.
#ifdef _WIN32
  scanner.reset();
#else
  kill(scanner, SIGKILL);
  EXPECT_EQ(ExitCodeOf(scanner), 128 + SIGKILL);
#endif
  EXPECT_EQ(Faulted(), std::vector<std::u16string>{Scanned(u"sleeping.dll")});
}

}  // namespace
}  // namespace kivo::test

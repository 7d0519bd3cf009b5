// DemoRegistry: choosing the demo's registry file and configuring it.
#include "DemoRegistry.h"

#include <cstdio>
#include <vector>

#include "Platform/Environment.h"
#include "Platform/Files.h"
#include "Platform/RegistryLocation.h"
#include "Registrations.h"
#include "Tooling/TemporaryFolder.h"
#include "registry/RegistryLayout.h"

namespace kivo::tool {
namespace {

// Selects the registry file for the demo, sets its values and undoes the temporary parts. Choose
// must run first: it fills file_, sets KIVO_REGISTRY and decides ownsFile_, which Configure then
// uses to judge whether DebugIP may be written. Configure saves the old DebugIP in a registry that
// is not temporary, and the destructor restores it or removes the temporary folder.
constexpr const char* kDefaultDebugIp = "127.0.0.1";

}  // namespace

bool DemoRegistry::Choose(const DemoOptions& options, std::string* reason) {
  if (options.registry) {
    file_ = *options.registry;
    origin_ = "given with --registry";
  } else if (auto fromEnvironment = platform::EnvironmentVariable("KIVO_REGISTRY")) {
    file_ = *fromEnvironment;
    origin_ = "$KIVO_REGISTRY: its module and class registrations are rebuilt by the scan";
  } else {
    temporaryFolder_ = platform::CreateTemporaryFolder("kivo-demo-", reason);
    if (temporaryFolder_.empty()) return false;
    file_ = platform::JoinPath(temporaryFolder_, "registry.db");
    // Lists the companion files SQLite may leave beside the database too, since the folder can
    // only go once it is empty.
    removalOnSignal_ = std::make_unique<platform::RemovalOnSignal>(
        temporaryFolder_, std::vector<std::string>{"registry.db", "registry.db-wal",
                                                   "registry.db-shm", "registry.db-journal"});
    origin_ = "a temporary file of the demo's own, removed at the end";
  }
  // False only for a file taken from the environment, where DebugIP is left alone unless
  // --debug-ip was given.
  ownsFile_ = !temporaryFolder_.empty() || options.registry.has_value();
  if (platform::SetEnvironmentVariable("KIVO_REGISTRY", file_)) return true;
  *reason = "cannot point KIVO_REGISTRY at " + file_;
  return false;
}

DemoRegistry::~DemoRegistry() {
  // The outer optional says that DebugIP was saved, the inner one whether it had a value. An empty
  // inner one means the value is deleted, not written as empty text.
  if (debugIpBefore_) {
    const bool restored =
        *debugIpBefore_ ? WriteTextValue(platform::HKEY_CURRENT_USER, kZentrovaKey, kDebugIpValue,
                                         **debugIpBefore_)
                        : DeleteValue(platform::HKEY_CURRENT_USER, kZentrovaKey, kDebugIpValue);
    if (!restored) std::fprintf(stderr, "kivo demo: cannot put DebugIP back as it was\n");
  }
  if (!temporaryFolder_.empty()) {
    // Where the system keeps the registry, the demo's own is a key, not
    // the file in the folder.
    platform::RemoveSeparateRegistry(file_);
    // removalOnSignal_ is a member and outlives this body, so a signal during the removal is still
    // covered.
    platform::RemoveFolderTree(temporaryFolder_);
  }
}

void DemoRegistry::Configure(const DemoOptions& options) {
  std::printf("Registry: %s\n  (%s)\n", file_.c_str(), origin_);
  if (options.modules && !WriteRootDirectory(*options.modules)) {
    std::printf("  cannot write ROOTDIR\n");
  }
  const auto rootDir = ReadTextValue(platform::HKEY_LOCAL_MACHINE, kZentrovaKey, kRootDirValue);
  std::printf("  HKEY_LOCAL_MACHINE\\Software\\Zentrova  ROOTDIR = %s\n",
              rootDir ? rootDir->c_str() : "(not set: nothing to scan; see --modules)");

  if (options.debugIp || ownsFile_) {
    if (!temporary()) {
      debugIpBefore_ = ReadTextValue(platform::HKEY_CURRENT_USER, kZentrovaKey, kDebugIpValue);
    }
    WriteTextValue(platform::HKEY_CURRENT_USER, kZentrovaKey, kDebugIpValue,
                   options.debugIp.value_or(kDefaultDebugIp));
  }
  // Read back so that the line shows what the registry holds, also when nothing was written above.
  const auto debugIp = ReadTextValue(platform::HKEY_CURRENT_USER, kZentrovaKey, kDebugIpValue);
  std::printf("  HKEY_CURRENT_USER\\Software\\Zentrova   DebugIP = %s\n",
              debugIp ? debugIp->c_str() : "(not set: tracing stays local)");
  if (debugIpBefore_) std::printf("  (DebugIP is put back as it was when the demo ends)\n");
}

}  // namespace kivo::tool

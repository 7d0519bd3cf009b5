// DemoRegistry: the registry file kivo demo works on, and the values it sets there.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Tooling/RemovalOnSignal.h"

namespace kivo::tool {

struct DemoOptions {
  std::optional<std::string> modules;   // the folder "ROOTDIR" is pointed at
  std::optional<std::string> registry;  // the registry file
  std::optional<std::string> debugIp;   // the listener address for "DebugIP"
};

// The file named by --registry, else $KIVO_REGISTRY, else a temporary file
// removed with this object: never the user's registry unless asked.
class DemoRegistry {
 public:
  DemoRegistry() = default;
  DemoRegistry(const DemoRegistry&) = delete;
  DemoRegistry& operator=(const DemoRegistry&) = delete;
  ~DemoRegistry();

  // Picks the file and points $KIVO_REGISTRY at it, before any host exists;
  // false with the reason when it cannot.
  [[nodiscard]] bool Choose(const DemoOptions& options, std::string* reason);
  // Points "ROOTDIR" at the modules and "DebugIP" at the listener, and
  // prints what they hold. A registry the user named gets its "DebugIP"
  // back as it was when this object ends: the listener is the tour's own.
  void Configure(const DemoOptions& options);

  [[nodiscard]] const std::string& file() const { return file_; }
  [[nodiscard]] bool temporary() const { return !temporaryFolder_.empty(); }

 private:
  std::string file_;
  std::string temporaryFolder_;
  // The temporary file goes also when a signal (a closed pipe, say) ends the tour.
  std::unique_ptr<platform::RemovalOnSignal> removalOnSignal_;
  const char* origin_ = "";
  // The demo writes "DebugIP" only into a registry it was given for itself.
  bool ownsFile_ = false;
  // Set once "DebugIP" was written into a registry the user named: the
  // value it held before, or nullopt when it had none.
  std::optional<std::optional<std::string>> debugIpBefore_;
};

}  // namespace kivo::tool

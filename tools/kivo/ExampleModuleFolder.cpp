// ExampleModuleFolder: paths fixed when the tool is configured, taken from its own folder.
#include "ExampleModuleFolder.h"

#include "Tooling/ExecutablePath.h"
#include "Tooling/PathKind.h"

namespace kivo::tool {

std::vector<std::string> ExampleModuleCandidates() {
  const std::string tool = platform::ExecutablePath();
  if (tool.empty()) return {};
  const std::string folder = tool.substr(0, tool.rfind('/'));
  return {folder + "/" + KIVO_INSTALLED_EXAMPLES, folder + "/" + KIVO_BUILT_EXAMPLES};
}

std::optional<std::string> FindExampleModuleFolder() {
  for (const std::string& candidate : ExampleModuleCandidates()) {
    if (platform::KindOfPath(candidate) == platform::PathKind::kDirectory) {
      return platform::CanonicalPath(candidate);
    }
  }
  return std::nullopt;
}

}  // namespace kivo::tool

// ExampleModuleFolder: paths fixed when the tool is configured, taken from its own folder.
#include "ExampleModuleFolder.h"

#include <algorithm>

#include "Platform/Files.h"
#include "Tooling/ExecutablePath.h"
#include "Tooling/PathKind.h"

namespace kivo::tool {

std::vector<std::string> ExampleModuleCandidates() {
  const std::string tool = platform::ExecutablePath();
  // The path is absolute: it names the tool's folder.
  const auto name = std::find_if(tool.rbegin(), tool.rend(), [](char c) {
    return platform::IsPathSeparator(static_cast<unsigned char>(c));
  });
  if (name == tool.rend()) return {};
  const std::string folder(tool.begin(), name.base() - 1);
  return {platform::JoinPath(folder, KIVO_INSTALLED_EXAMPLES),
          platform::JoinPath(folder, KIVO_BUILT_EXAMPLES)};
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

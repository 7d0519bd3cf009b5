// ExampleModuleFolder: where the example modules ship beside the tool.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kivo::tool {

// The folders looked in, relative to the tool's own file: the installed
// prefix's (lib/kivo/examples), then the build tree's (examples/modules).
[[nodiscard]] std::vector<std::string> ExampleModuleCandidates();
// The first of them that is a folder.
[[nodiscard]] std::optional<std::string> FindExampleModuleFolder();

}  // namespace kivo::tool

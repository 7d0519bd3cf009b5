// ToolName: $PATH searched for "kivo", compared with the running executable.
#include "ToolName.h"

#include "Platform/Environment.h"
#include "Tooling/ExecutablePath.h"
#include "Tooling/PathKind.h"
#include "Tooling/ShellText.h"

namespace kivo::tool {
namespace {

// The file a shell would run for `name`: the first on $PATH.
std::string FoundOnPath(const std::string& name) {
  const std::string path = platform::EnvironmentVariable("PATH").value_or("");
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string folder = end == start ? "." : path.substr(start, end - start);
    std::string candidate = folder;
    candidate.append("/").append(name);
    if (platform::KindOfPath(candidate) == platform::PathKind::kRegularFile) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace

std::string ToolCommandName() {
  const std::string self = platform::ExecutablePath();
  const std::string onPath = FoundOnPath("kivo");
  if (self.empty() || (!onPath.empty() && platform::CanonicalPath(onPath) == self)) return "kivo";
  return platform::ShellWord(self);
}

}  // namespace kivo::tool

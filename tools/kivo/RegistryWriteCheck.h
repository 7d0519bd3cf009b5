// RegistryWriteCheck: whether the registry file takes writes, asked before a rebuild.
#pragma once

#include <string>

namespace kivo::tool {

// Writes a value and rolls it back, so the registry is left as it was.
// A rescan on a registry it cannot write would drop nothing and register
// nothing, yet report success: the tool asks first. False, with the
// reason, when the write is refused.
[[nodiscard]] bool RegistryTakesWrites(std::string* reason);

}  // namespace kivo::tool

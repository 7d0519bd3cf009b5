// RegistryFile: the registry file a command works on, and the check that it exists.
#pragma once

#include <string>
#include <string_view>

namespace kivo::tool {

// The file the library opens: $KIVO_REGISTRY, else the per-user default.
[[nodiscard]] std::string RegistryFile();

// The registry as messages name it: "the registry " and its file (or, where
// the system keeps the registry, the name of the one kept apart), or "the
// system registry" for the system's own roots, which have no name.
[[nodiscard]] std::string RegistryInMessages();

// Whether there is a registry to read without making one: its file is
// there, or the system keeps the registry.
[[nodiscard]] bool RegistryExists();

// A command that only reads must not create the registry (the library
// would make the file and its folders on first use): true when the file is
// there and opens as a registry (where the system keeps the registry, when
// it opens); otherwise reports why not, naming it, and is false.
[[nodiscard]] bool RequireRegistryFile(std::string_view command);

}  // namespace kivo::tool

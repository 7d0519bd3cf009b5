// Environment: the process's environment variables.
#pragma once

#include <optional>
#include <string>

namespace kivo::platform {

// The variable's value in UTF-8; null when it is unset or empty (the library
// treats both alike). Cheap enough for a lookup made before every operation.
// POSIX: the environment's own bytes, copied nowhere, valid until the
// environment changes. Windows: the wide value, converted when it is first
// seen (which takes memory) and kept for the process's life, one copy per
// distinct value, so that it stays valid on every thread whatever changes.
const char* FindEnvironmentVariable(const char* name);
// The same as a copy; nullopt when it is unset or empty.
std::optional<std::string> EnvironmentVariable(const char* name);
// Sets the variable for this process and the processes it starts. False
// when the environment cannot take it.
bool SetEnvironmentVariable(const char* name, const std::string& value);

}  // namespace kivo::platform

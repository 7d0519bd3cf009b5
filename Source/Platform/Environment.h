// Environment: the process's environment variables.
#pragma once

#include <optional>
#include <string>

namespace kivo::platform {

// The variable's value; null when it is unset or empty (the library treats
// both alike). Valid until the environment changes; copies nothing, so it
// suits a lookup made before every operation.
const char* FindEnvironmentVariable(const char* name);
// The same as a copy; nullopt when it is unset or empty.
std::optional<std::string> EnvironmentVariable(const char* name);
// Sets the variable for this process and the processes it starts. False
// when the environment cannot take it.
bool SetEnvironmentVariable(const char* name, const std::string& value);

}  // namespace kivo::platform

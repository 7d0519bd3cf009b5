// Environment: the process's environment variables, for tools that configure the library.
#pragma once

#include <optional>
#include <string>

namespace kivo::platform {

// The variable's value; nullopt when it is unset or empty (the library
// treats both alike).
std::optional<std::string> EnvironmentVariable(const char* name);
// Sets the variable for this process and the processes it starts. False
// when the environment cannot take it.
bool SetEnvironmentVariable(const char* name, const std::string& value);

}  // namespace kivo::platform

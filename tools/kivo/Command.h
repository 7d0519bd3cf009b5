// Command: one subcommand of the kivo tool, registered by its own file.
#pragma once

#include <span>
#include <string_view>

namespace kivo::tool {

// Exit codes, the same for every command.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct Command {
  std::string_view name;
  std::string_view summary;  // one line for `kivo --help`
  std::string_view help;     // the whole text for `kivo NAME --help`
  // Arguments after the subcommand's name. Returns the exit code.
  int (*run)(std::span<char*> args);
};

// Adds a command to the tool; call from a static CommandRegistration.
void RegisterCommand(const Command& command);

struct CommandRegistration {
  explicit CommandRegistration(const Command& command) { RegisterCommand(command); }
};

}  // namespace kivo::tool

// Messages: the tool's error lines.
#include "Messages.h"

#include <cstdio>

#include "Command.h"

namespace kivo::tool {

// Builds the tool's error lines and counted nouns; each report function also returns its exit
// code, so a command can report and return in one statement.
int ReportUsageError(std::string_view command, const std::string& message) {
  std::fprintf(stderr, "kivo %.*s: %s (see kivo %.*s --help)\n", static_cast<int>(command.size()),
               command.data(), message.c_str(), static_cast<int>(command.size()), command.data());
  return kExitUsage;
}

int ReportFailure(std::string_view command, const std::string& message) {
  std::fprintf(stderr, "kivo %.*s: %s\n", static_cast<int>(command.size()), command.data(),
               message.c_str());
  return kExitFailure;
}

// Only 1 takes the singular, so an empty result reads "0 classes".
std::string Counted(size_t count, std::string_view singular, std::string_view plural) {
  return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

}  // namespace kivo::tool

// CommandArguments: argv is already the bytes the user gave.
#include "Tooling/CommandArguments.h"

namespace kivo::platform {

std::vector<std::string> CommandArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

}  // namespace kivo::platform

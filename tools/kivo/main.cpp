// kivo: the command-line tool. Each subcommand lives in its own file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "Command.h"

namespace kivo::tool {
namespace {

std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

void PrintUsage(FILE* stream) {
  std::fprintf(stream,
               "usage: kivo COMMAND [ARGS...]\n"
               "       kivo COMMAND --help\n\n"
               "Kivo object manager tool.\n\ncommands:\n");
  std::vector<Command> sorted = Commands();
  std::sort(sorted.begin(), sorted.end(),
            [](const Command& a, const Command& b) { return a.name < b.name; });
  for (const Command& command : sorted) {
    std::fprintf(stream, "  %-10.*s %.*s\n", static_cast<int>(command.name.size()),
                 command.name.data(), static_cast<int>(command.summary.size()),
                 command.summary.data());
  }
}

bool IsHelp(std::string_view arg) { return arg == "--help" || arg == "-h" || arg == "help"; }

}  // namespace

void RegisterCommand(const Command& command) { Commands().push_back(command); }

}  // namespace kivo::tool

int main(int argc, char** argv) {
  using namespace kivo::tool;
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  std::string_view name = argv[1];
  if (IsHelp(name)) {
    PrintUsage(stdout);
    return 0;
  }
  for (const Command& command : Commands()) {
    if (command.name != name) continue;
    std::span<char*> args(argv + 2, static_cast<size_t>(argc - 2));
    if (!args.empty() && (std::strcmp(args[0], "--help") == 0 || std::strcmp(args[0], "-h") == 0)) {
      std::fwrite(command.help.data(), 1, command.help.size(), stdout);
      return 0;
    }
    return command.run(args);
  }
  std::fprintf(stderr, "kivo: unknown command '%s'\n", argv[1]);
  PrintUsage(stderr);
  return 2;
}

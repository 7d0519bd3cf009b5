// kivo: the command-line tool. Each subcommand lives in its own file.
#include <algorithm>
#include <cstdio>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Command.h"
#include "Messages.h"
#include "Platform/RegistryLocation.h"
#include "Tooling/CommandArguments.h"
#include "Tooling/StandardOutput.h"
#include "Tooling/StandardStreams.h"

namespace kivo::tool {
namespace {

// Holds the one list that RegisterCommand fills and that lookup, usage and help read. Being local
// to the function, the vector is built on first use, so a registration made by another file's
// static initializer finds it ready whatever order the files are initialized in.
std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

// Sorts a copy by name, so listings don't depend on the order of registration and the shared list
// stays as it is.
std::vector<Command> SortedCommands() {
  std::vector<Command> sorted = Commands();
  std::sort(sorted.begin(), sorted.end(),
            [](const Command& a, const Command& b) { return a.name < b.name; });
  return sorted;
}

// The pointer goes into the shared vector: a later RegisterCommand may reallocate it and leave the
// pointer dangling. Null means no such name.
const Command* FindCommand(std::string_view name) {
  for (const Command& command : Commands()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

void PrintUsage(FILE* stream) {
  std::fprintf(stream,
               "Usage: kivo COMMAND [OPTIONS] [ARGS...]\n"
               "Manage the Kivo object manager's registry and modules, and try the library.\n"
               "\n"
               "Commands:\n");
  for (const Command& command : SortedCommands()) {
    // The precision arguments bound each string_view, which need not end in a null. Names are
    // padded to 11 columns: "version" gets four spaces, then the one in the format.
    std::fprintf(stream, "  %-11.*s %.*s\n", static_cast<int>(command.name.size()),
                 command.name.data(), static_cast<int>(command.summary.size()),
                 command.summary.data());
  }
  std::fprintf(stream,
               "\n"
               "Options:\n"
               "  -h, --help     show this help; `kivo help COMMAND` or `kivo COMMAND --help`\n"
               "                 shows a command's own\n"
               "  --version      show the tool's and the library's versions\n"
               "\n"
               "Every option takes its value as `--name VALUE` or `--name=VALUE`; `--` ends\n"
               "the options. Exit status: 0 on success, 1 on failure, 2 on a usage error.\n");
  std::fputs(kivo::platform::RegistryIsAFile()
                 ? "The registry file is $KIVO_REGISTRY, else $XDG_DATA_HOME/kivo/registry.db,\n"
                   "else ~/.local/share/kivo/registry.db.\n"
                 : "The registry is the system's; $KIVO_REGISTRY, when set, names one kept apart\n"
                   "below HKEY_CURRENT_USER\\Software\\Kivo\\Registries.\n",
             stream);
}

void PrintHelp(const Command& command) { kivo::platform::WriteStandardOutput(command.help); }

bool IsHelpOption(std::string_view word) { return word == "--help" || word == "-h"; }

// --help anywhere before "--" asks for the command's help.
bool AsksForHelp(std::span<char*> args) {
  // Words are compared without knowing which are option values, so `--name --help` asks for help
  // too, while in `-- --help` the second word is left to the command.
  for (std::string_view word : args) {
    if (word == "--") return false;
    if (IsHelpOption(word)) return true;
  }
  return false;
}

// kivo help [COMMAND | --all]
int RunHelp(std::span<char*> args) {
  // The help of help is the general help, which tells how to ask for one.
  if (args.empty() || AsksForHelp(args) ||
      (args.size() == 1 && std::string_view(args[0]) == "help")) {
    PrintUsage(stdout);
    return kExitSuccess;
  }
  if (args.size() > 1) return ReportUsageError("help", "one command at a time");
  const std::string_view name = args[0];
  // Exactly one word is left here. --all is tested before the lookup, so it is never reported as
  // an unknown command.
  if (name == "--all") {
    for (const Command& command : SortedCommands()) {
      std::printf("kivo %.*s\n", static_cast<int>(command.name.size()), command.name.data());
      PrintHelp(command);
      std::printf("\n");
    }
    return kExitSuccess;
  }
  const Command* command = FindCommand(name);
  if (command == nullptr) return ReportUsageError("help", "no command '" + std::string(name) + "'");
  PrintHelp(*command);
  return kExitSuccess;
}

// The first word must be the command, not the program's name. Help is settled before a command
// runs, so run never sees a help option that stands before "--".
int Dispatch(std::span<char*> words) {
  if (words.empty()) {
    PrintUsage(stderr);
    return kExitUsage;
  }
  std::string_view name = words[0];
  std::span<char*> args = words.subspan(1);
  // After a leading --help or -h the other words are dropped: `kivo --help version` shows the
  // general help, `kivo help version` the command's own.
  if (IsHelpOption(name) || name == "help")
    return RunHelp(IsHelpOption(name) ? args.first(0) : args);
  // Rewritten before the lookup, so `kivo --version --help` shows the help of version.
  if (name == "--version") name = "version";
  const Command* command = FindCommand(name);
  if (command == nullptr) {
    std::fprintf(stderr, "kivo: unknown command '%s' (see kivo --help)\n", words[0]);
    return kExitUsage;
  }
  if (AsksForHelp(args)) {
    PrintHelp(*command);
    return kExitSuccess;
  }
  return command->run(args);
}

}  // namespace

// Stands outside the unnamed namespace so that other files can link to it. Duplicates are not
// refused; FindCommand returns the one registered first.
void RegisterCommand(const Command& command) { Commands().push_back(command); }

}  // namespace kivo::tool

int main(int argc, char** argv) {
  using namespace kivo::tool;
  kivo::platform::UseBinaryStandardStreams();
  int exitCode = kExitFailure;
  try {
    std::vector<std::string> arguments = kivo::platform::CommandArguments(argc, argv);
    std::vector<char*> words;
    words.reserve(arguments.size());
    // The pointers refer to the strings' own buffers, so `arguments` must outlive `words` and stay
    // unchanged until Dispatch returns.
    for (std::string& argument : arguments) words.push_back(argument.data());
    exitCode = Dispatch(words);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "kivo: out of memory\n");
    exitCode = kExitFailure;
  }
  // What was printed must have arrived: a full disk or a closed pipe fails.
  std::string reason;
  // Reached after an out-of-memory failure as well, so the output is finished on that path too.
  if (!kivo::platform::FinishStandardOutput(&reason)) {
    std::fprintf(stderr, "kivo: cannot write to standard output: %s\n", reason.c_str());
    // Only a success is turned into a failure; a usage error keeps its status 2.
    if (exitCode == kExitSuccess) exitCode = kExitFailure;
  }
  return exitCode;
}

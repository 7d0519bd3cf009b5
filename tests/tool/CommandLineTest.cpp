// The tool's conventions: help for every command, versions, option forms, exit codes, output
// checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ModuleTestSupport.h"
#include "TestEnvironment.h"
#include "ToolRunner.h"

namespace kivo::test {
namespace {

// Runs the built tool as a user would and checks its exit code, standard output and standard
// error. The tests expect 0 for success, 2 for a usage error and 1 when the output cannot be
// written. Several of them walk a table of argument lists, and the fixture gives each test its own
// registry file and an empty module folder. The last ones look past the command line, at the
// libraries the tool needs, its man page and its bash completion.
class CommandLine : public ::testing::Test {
 protected:
  // Built before `tool_` and destroyed after it, so $KIVO_REGISTRY names the temporary file for as
  // long as the runner exists.
  TempRegistry registry_;
  TempDirectory modules_;
  ToolRunner tool_;
};

TEST_F(CommandLine, EveryCommandAndActionAnswersHelp) {
  struct Case {
    // The actions of reg share one help text, which is why export and query expect the usage line
    // of import. No row may be empty, since the failure messages below print the first argument.
    std::vector<std::string> args;
    std::string usage;
  } cases[] = {
      {{"--help"}, "Usage: kivo COMMAND"},
      {{"help"}, "Usage: kivo COMMAND"},
      {{"help", "--help"}, "Usage: kivo COMMAND"},
      {{"help", "help"}, "Usage: kivo COMMAND"},
      {{"reg", "import", "--help"}, "Usage: kivo reg import FILE"},
      {{"reg", "export", "--help"}, "Usage: kivo reg import FILE"},
      {{"reg", "query", "-h"}, "Usage: kivo reg import FILE"},
      {{"scan", "--root", "x", "--help"}, "Usage: kivo scan"},
      {{"list", "--help"}, "Usage: kivo list"},
      {{"register", "--help"}, "Usage: kivo register"},
      {{"unregister", "--help"}, "Usage: kivo unregister"},
      {{"create", "--help"}, "Usage: kivo create"},
      {{"demo", "--help"}, "Usage: kivo demo"},
      {{"listen", "--help"}, "Usage: kivo listen"},
      {{"guid", "--help"}, "Usage: kivo guid"},
      {{"version", "--help"}, "Usage: kivo version"},
  };
  for (const Case& c : cases) {
    const ToolRun run = tool_.Run(c.args);
    EXPECT_EQ(run.exitCode, 0) << *c.args.begin() << ": " << run.err;
    // rfind with position 0 matches at the very start only, so a line printed ahead of the usage
    // fails; what follows the usage is left open.
    EXPECT_EQ(run.out.rfind(c.usage, 0), 0u) << *c.args.begin() << ": " << run.out;
  }
  // kivo help CMD is kivo CMD --help.
  EXPECT_EQ(tool_.Run({"help", "reg"}).out, tool_.Run({"reg", "--help"}).out);
  // These comparisons take the whole output, not just its beginning.
  EXPECT_EQ(tool_.Run({"help", "scan"}).out, tool_.Run({"scan", "--help"}).out);
  // The create command's help warns of the host's rescan.
  EXPECT_TRUE(Contains(tool_.Run({"create", "--help"}).out, "are dropped"));
}

TEST_F(CommandLine, VersionNamesTheToolAndTheLibrary) {
  // Adjacent literals are joined at compile time, so KIVO_VERSION has to be a string literal. Only
  // the start of the output is compared, and more may follow the library's version.
  const std::string expected = "kivo " KIVO_VERSION "\nKivo library " KIVO_VERSION;
  for (const char* form : {"--version", "version"}) {
    const ToolRun run = tool_.Run({form});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind(expected, 0), 0u) << form << ": " << run.out;
  }
}

TEST_F(CommandLine, UsageErrorsExitTwoAndNameTheArgument) {
  struct Case {
    // An empty list runs the tool without arguments: the usage then goes to standard error with
    // exit code 2, while --help prints it to standard output with 0.
    std::vector<std::string> args;
    // A fragment looked for anywhere in standard error. The --bind rows cover a part above 255, a
    // leading zero, three parts instead of four and a trailing dot.
    std::string message;
  } cases[] = {
      {{}, "Usage: kivo COMMAND"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"help", "frobnicate"}, "no command 'frobnicate'"},
      {{"scan", "--bogus"}, "kivo scan: unknown option '--bogus' (see kivo scan --help)"},
      {{"scan", "--root"}, "kivo scan: --root needs a value"},
      {{"scan", "extra"}, "kivo scan: unexpected argument 'extra'"},
      {{"list", "--json=yes"}, "kivo list: --json takes no value"},
      {{"reg"}, "kivo reg: want an action"},
      {{"reg", "frobnicate"}, "kivo reg: unknown action 'frobnicate'"},
      {{"reg", "import"}, "kivo reg: import wants one FILE"},
      {{"reg", "query", "HKEY_NOWHERE\\x"}, "'HKEY_NOWHERE\\x' is not a key"},
      {{"reg", "query", "HKEY_LOCAL_MACHINE\\\\x"}, "level's name 1 to 255 characters"},
      {{"create", "not-a-guid"}, "kivo create: 'not-a-guid' is no CLSID"},
      {{"register"}, "kivo register: name at least one module"},
      {{"listen", "--port=seventy"}, "kivo listen: bad value 'seventy' for --port"},
      {{"listen", "--bind", "nonsense"}, "kivo listen: bad address 'nonsense' for --bind"},
      {{"listen", "--bind=127.0.0.256"}, "bad address '127.0.0.256' for --bind"},
      {{"listen", "--bind=127.0.0.01"}, "bad address '127.0.0.01' for --bind"},
      {{"listen", "--bind=127.0.0"}, "bad address '127.0.0' for --bind"},
      {{"listen", "--bind=127.0.0.1."}, "bad address '127.0.0.1.' for --bind"},
      {{"guid", "extra"}, "kivo guid: unexpected argument 'extra'"},
      // After "--" an option is an operand.
      {{"scan", "--", "--root"}, "kivo scan: unexpected argument '--root'"},
  };
  for (const Case& c : cases) {
    const ToolRun run = tool_.Run(c.args);
    // Labelled with the message, not the first argument, because the first row has no arguments.
    EXPECT_EQ(run.exitCode, 2) << c.message << ": " << run.err;
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
  }
}

TEST_F(CommandLine, OptionsTakeTheirValueEitherWay) {
  const std::string folder = modules_.path().string();
  for (const std::string& root : {"--root=" + folder, std::string("--root")}) {
    const ToolRun run =
        root == "--root" ? tool_.Run({"scan", root, folder}) : tool_.Run({"scan", root});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "ROOTDIR = " + folder + "\n")) << run.out;
    // The module folder is empty, so both counts are 0, on the second pass over the same registry
    // too.
    EXPECT_TRUE(Contains(run.out, "0 modules registered:\n0 classes registered:\n")) << run.out;
  }
}

#ifndef _WIN32
// /dev/full, a device that is always full, is POSIX's.
// A full disk or a closed pipe is a failure, with the system's reason, also
// for an output too large for the buffer, which is written at once.
TEST_F(CommandLine, AFailedWriteToStandardOutputExitsOne) {
  for (int file = 0; file < 100; ++file) {
    WriteFile(modules_ / ("not-a-module-with-a-long-name-" + std::to_string(file) + ".txt"), "");
  }
  // Run with a working output first: the scans below name no --root of their own, and a failure
  // there should come from the output alone.
  ASSERT_EQ(tool_.Run({"scan", "--root", modules_.path().string()}).exitCode, 0);
  const std::string key = "HKEY_LOCAL_MACHINE\\Software\\Large";
  // The 20000 characters make the export and the query of this key the large outputs, while
  // --version stands for the small ones.
  WriteFile(modules_ / "large.reg", "Windows Registry Editor Version 5.00\n\n[" + key +
                                        "]\n\"text\"=\"" + std::string(20000, 'x') + "\"\n");
  ASSERT_EQ(tool_.Run({"reg", "import", (modules_ / "large.reg").string()}).exitCode, 0);
  // The first row spells out its type because the list's element type is deduced from it; bare
  // braces alone would not compile.
  for (std::vector<std::string> args : {std::vector<std::string>{"reg", "export"},
                                        {"reg", "query", key},
                                        {"scan"},
                                        {"scan", "--verbose", "--json"},
                                        {"list", "--json"},
                                        {"help", "--all"},
                                        {"--version"}}) {
    // Only standard output goes to the device, so the message on standard error can still be read.
    const ToolRun run = tool_.Run(args, {.stdoutTo = "/dev/full"});
    EXPECT_EQ(run.exitCode, 1) << *args.begin() << ": " << run.err;
    EXPECT_TRUE(Contains(run.err, "cannot write to standard output: No space left on device"))
        << run.err;
  }
}
#endif

TEST_F(CommandLine, GuidIsNewRandomAndVersionFour) {
  // --c adds the initializer to the plain text; the second run leaves it out.
  const ToolRun first = tool_.Run({"guid", "--c"});
  const ToolRun second = tool_.Run({"guid"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // {XXXXXXXX-XXXX-4XXX-[89AB]XXX-XXXXXXXXXXXX}, then the same as an initializer.
  const std::string text = first.out.substr(0, first.out.find('\n'));
  // 32 hex digits, 4 hyphens and 2 braces. With the brace at index 0, the third group starts at 15
  // and the fourth at 20.
  ASSERT_EQ(text.size(), 38u) << first.out;
  EXPECT_EQ(text[15], '4') << text;
  EXPECT_NE(std::string("89AB").find(text[20]), std::string::npos) << text;
  // The fourth group gives the first two bytes, at 20 and 22; the third is at 25, past the hyphen
  // at 24. The other five bytes are not compared.
  const std::string initializer = "{0x" + text.substr(1, 8) + ", 0x" + text.substr(10, 4) + ", 0x" +
                                  text.substr(15, 4) + ", {0x" + text.substr(20, 2) + ", 0x" +
                                  text.substr(22, 2) + ", 0x" + text.substr(25, 2);
  // The search starts at the line break that ends the first line, so the initializer must follow
  // directly on the next one.
  EXPECT_EQ(first.out.find(initializer, text.size()), text.size() + 1) << first.out;
  EXPECT_NE(second.out, text + "\n");
  // 38 characters and a line break: without --c nothing else is printed.
  EXPECT_EQ(second.out.size(), 39u) << second.out;
}

#ifndef _WIN32
// objdump and bash are POSIX programs; the man page is made there.
// The tool holds the library's core itself: one platform layer, one set of
// seams and one registry connection per process, not a second through
// libKivo.so.
TEST_F(CommandLine, TheToolDoesNotLoadTheSharedLibrary) {
  const ToolRun needed = tool_.RunProgram("objdump", {"-p", KIVO_TOOL});
  ASSERT_EQ(needed.exitCode, 0) << needed.err;
  // Shows that the listing has library entries at all; without it, an empty listing would pass the
  // next check.
  EXPECT_TRUE(Contains(needed.out, "NEEDED")) << needed.out;
  EXPECT_FALSE(Contains(needed.out, "libKivo.so")) << needed.out;
}

// The man page is made from the help: each command's text is in it.
TEST_F(CommandLine, TheManPageHoldsEveryCommandsHelp) {
  if (!std::filesystem::exists(KIVO_MAN_PAGE)) GTEST_SKIP() << "help2man is not installed";
  const std::string page = ReadWholeFile(KIVO_MAN_PAGE);
  // Kept by hand, so a new command is covered only once it is added here.
  for (const char* command : {"create", "demo", "guid", "list", "listen", "reg", "register", "scan",
                              "unregister", "version"}) {
    // The line break ends the name: without it the heading of "listen" would satisfy "list", and
    // that of "register" would satisfy "reg".
    EXPECT_TRUE(Contains(page, std::string(".SS kivo ") + command + "\n")) << command;
    const std::string usage = tool_.Run({command, "--help"}).out;
    // Only the first line of the help is looked for, not the text below it.
    EXPECT_TRUE(Contains(page, usage.substr(0, usage.find('\n')))) << usage;
  }
}

// The completion offers what the help names, for a command and its options.
TEST_F(CommandLine, CompletionOffersTheCommandsAndTheirOptions) {
  if (!std::filesystem::exists("/usr/share/bash-completion/bash_completion")) {
    GTEST_SKIP() << "bash-completion is not installed";
  }
  // Sets the variables bash hands to a completion function, calls `_kivo` and prints its replies.
  // The last word is the one being completed: "kivo unr" gives two words and COMP_CWORD 1. The
  // line goes unquoted into the COMP_WORDS array for the shell to split, so it must hold plain
  // words only.
  const auto complete = [&](const std::string& line) {
    const std::string script =
        "source /usr/share/bash-completion/bash_completion; source " + Quote(KIVO_COMPLETION) +
        "; COMP_WORDS=(" + line +
        "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE=" + Quote(line) +
        "; COMP_POINT=${#COMP_LINE}; _kivo; echo \"${COMPREPLY[*]}\"";
    // The tool's own folder comes first in PATH, so a `kivo` called by name is found there before
    // an installed one.
    return tool_
        .RunProgram(
            "bash", {"-c", script},
            {.environment = {{"PATH", std::filesystem::path(KIVO_TOOL).parent_path().string() +
                                          ":/usr/bin:/bin"}}})
        .out;
  };
  // The replies are joined by spaces and echo ends the line, so the order of the options below
  // counts as well.
  EXPECT_EQ(complete("kivo unr"), "unregister\n");
  EXPECT_EQ(complete("kivo scan --"), "--dry-run --json --root --verbose --help\n");
  EXPECT_EQ(complete("kivo reg ex"), "export\n");
}
#endif

}  // namespace
}  // namespace kivo::test

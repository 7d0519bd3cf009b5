// kivo reg: import, export and query the registry in .reg text.
#include <cstdio>
#include <string>
#include <vector>

#include "Arguments.h"
#include "Command.h"
#include "Messages.h"
#include "Platform/Registry.h"
#include "Platform/TextConversion.h"
#include "RegistryFile.h"
#include "Tooling/RegFile.h"
#include "Tooling/StandardOutput.h"
#include "Tooling/WholeFile.h"

namespace kivo::tool {
namespace {

using namespace kivo::platform;

// Carries out three actions on the registry: RunReg picks one by the first argument, hands it the
// remaining ones and passes its exit code on. Import applies a whole file, Export turns one key or
// the whole registry into text, and Query prints one value, or a key's values and subkeys. Export
// and Query insist on an existing registry file before they read; Import makes no such check.
// Names and text are UTF-8 here and are converted to UTF-16 where a registry call or the exported
// file needs it.
constexpr const char* kCommand = "reg";

// Reads the whole file into memory before ImportRegFile sees any of it, so a read error is
// reported before the registry is involved.
int Import(std::span<char*> args) {
  Arguments arguments;
  if (!arguments.Parse(kCommand, args, {})) return kExitUsage;
  if (arguments.operands().size() != 1) {
    return ReportUsageError(kCommand, "import wants one FILE (\"-\": standard input)");
  }
  const std::string& file = arguments.operands()[0];
  std::string text, reason;
  if (!ReadWholeFile(file, &text, &reason)) return ReportFailure(kCommand, reason);
  RegFileError error;
  if (!ImportRegFile(text, &error)) {
    // A registry failure names the registry file; the text is not at fault.
    const std::string where = error.inRegistry  ? ""
                              : error.line != 0 ? file + ":" + std::to_string(error.line) + ": "
                                                : file + ": ";
    return ReportFailure(kCommand, where + error.message + "; nothing was written");
  }
  return kExitSuccess;
}

// The format's own encoding: UTF-16LE after a byte-order mark, as the
// platform's registry editor writes and reads it.
std::string AsUtf16LittleEndian(std::string_view utf8) {
  const std::u16string units = Utf8ToUtf16(utf8);
  std::string bytes = "\xFF\xFE";
  bytes.reserve(2 + units.size() * 2);
  for (const char16_t unit : units) {
    // Low byte first: U+0041 is written as 41 00 and U+20AC as AC 20. A character outside the
    // basic plane is two units, each written this way in turn.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// The length test keeps a bare ".reg" from counting as a file name. Only the two spellings shown
// match; "a.Reg" is taken as a key.
bool IsRegFileName(std::string_view operand) {
  return operand.size() > 4 && (operand.ends_with(".reg") || operand.ends_with(".REG"));
}

int Export(std::span<char*> args) {
  Arguments arguments;
  if (!arguments.Parse(kCommand, args, {{"--output", true}, {"--utf8"}})) return kExitUsage;
  // A copy, because the steps below take the file name out of the list until only the key is left.
  std::vector<std::string> operands = arguments.operands();
  std::optional<std::string> output = arguments.Value("--output");
  // One operand ending in .reg is the file of a whole-registry export.
  if (!output && operands.size() == 1 && IsRegFileName(operands[0])) {
    output = operands[0];
    operands.clear();
  }
  if (operands.size() == 2 && !output) {
    // With two operands the last one is the file: "KEY out.txt" leaves KEY as the only operand,
    // whatever the file's ending.
    output = operands[1];
    operands.pop_back();
  }
  // More than one operand is left when three or more were given, or when two were given together
  // with --output, which already names the file.
  if (operands.size() > 1) return ReportUsageError(kCommand, "export wants [KEY] [FILE]");
  if (!RequireRegistryFile(kCommand)) return kExitFailure;
  // No operand and an explicit "" come to the same thing: an empty key stands for the whole
  // registry.
  const std::string key = operands.empty() ? "" : operands[0];
  std::string text;
  RegFileError error;
  if (!ExportRegFile(Utf8ToUtf16(key), &text, &error)) {
    // A registry failure's message names the registry file itself.
    return ReportFailure(kCommand, "cannot export " + (key.empty() ? "the registry" : key) +
                                       (error.inRegistry ? "" : " from " + RegistryInMessages()) +
                                       ": " + error.message);
  }
  // Done before the target is chosen, so standard output gets the same bytes as a file would.
  if (!arguments.Has("--utf8")) text = AsUtf16LittleEndian(text);
  if (!output || *output == "-") {
    WriteStandardOutput(text);
    return kExitSuccess;
  }
  std::string reason;
  // The text is complete by now; an export that fails has returned earlier, without touching the
  // output file.
  if (!WriteWholeFile(*output, text, &reason)) return ReportFailure(kCommand, reason);
  return kExitSuccess;
}

// Asks twice: the first call passes no buffer and only learns the size, the second fills a buffer
// of that size. The caller must check *status before using the returned bytes, since a vector
// comes back after a failure too.
std::vector<uint8_t> ValueData(RegistryKey key, const std::u16string& name, uint32_t* type,
                               RegistryStatus* status) {
  Registry& registry = Seam<Registry>::Get();
  uint32_t size = 0;
  *status = registry.QueryValue(key, name.c_str(), type, nullptr, &size);
  std::vector<uint8_t> data(size);
  if (*status == kRegSuccess) {
    *status = registry.QueryValue(key, name.c_str(), type, data.data(), &size);
  }
  return data;
}

// A value's data alone: text as it is, a dword in decimal, else hex bytes.
std::string PlainData(uint32_t type, const std::vector<uint8_t>& data) {
  // String data is made of two-byte units, so an odd number of bytes cannot be a whole string and
  // falls through to the general format.
  if ((type == REG_SZ || type == REG_EXPAND_SZ) && data.size() % 2 == 0) {
    std::u16string text = RegDataUnits(data);
    // Stops at the first null, so the stored terminator is not printed. Without a null, find gives
    // npos and substr keeps the whole text.
    return Utf16ToUtf8(std::u16string_view(text).substr(0, text.find(u'\0')));
  }
  // A dword of any other length than 4 bytes is not read as a number but formatted as raw data
  // below.
  if (type == REG_DWORD && data.size() == 4) return std::to_string(RegDataDword(data));
  return FormatRegValueData(type, data, 0);
}

int QueryValue(RegistryKey key, const std::string& keyName, const std::string& valueName) {
  // "@" names the default value.
  const std::u16string name = valueName == "@" ? u"" : Utf8ToUtf16(valueName);
  uint32_t type = 0;
  RegistryStatus status = kRegSuccess;
  const std::vector<uint8_t> data = ValueData(key, name, &type, &status);
  if (status != kRegSuccess) {
    // A value that is not there gets a message with the names the user typed; other statuses are
    // described by RegistryFailure.
    return ReportFailure(kCommand, status == kRegNotFound
                                       ? "no value \"" + valueName + "\" in " + keyName
                                       : RegistryFailure(status));
  }
  std::printf("%s\n", PlainData(type, data).c_str());
  return kExitSuccess;
}

int QueryKey(RegistryKey key, const std::string& keyName) {
  std::string text;
  RegFileError error;
  if (!ExportRegFile(Utf8ToUtf16(keyName), &text, &error, true)) {
    return ReportFailure(kCommand, "cannot read " + keyName + ": " + error.message);
  }
  // The key's section without the header and the section's own line,
  // then its subkeys' names.
  const size_t values = text.find('\n', kRegFileHeader.size() + 2) + 1;
  // The search for the newline starts beyond the header, so it finds the end of the section line
  // and the output begins with the first value. The length also leaves out the last character of
  // the text.
  WriteStandardOutput(std::string_view(text).substr(values, text.size() - values - 1));
  Registry& registry = Seam<Registry>::Get();
  // The number of subkeys is not asked for: the index rises from 0 until EnumKey returns something
  // other than success.
  for (uint32_t index = 0;; ++index) {
    char16_t name[kMaxKeyNameLength + 1];
    // Set anew on each round, because the call receives it as the buffer's size and leaves the
    // name's length in it. Kept from a short name, it would make the buffer look too small for the
    // next one.
    uint32_t length = kMaxKeyNameLength + 1;
    if (registry.EnumKey(key, index, name, &length) != kRegSuccess) break;
    std::printf("[%s\\%s]\n", keyName.c_str(), Utf16ToUtf8({name, length}).c_str());
  }
  return kExitSuccess;
}

int Query(std::span<char*> args) {
  Arguments arguments;
  if (!arguments.Parse(kCommand, args, {})) return kExitUsage;
  const std::vector<std::string>& operands = arguments.operands();
  if (operands.empty() || operands.size() > 2) {
    return ReportUsageError(kCommand, "query wants KEY [NAME]");
  }
  const std::string& keyName = operands[0];
  RegistryKey root = kNoKey;
  std::u16string subkey;
  // Needs only the text of the name, so a malformed key is a usage error whether or not the
  // registry file exists.
  if (!SplitKeyName(Utf8ToUtf16(keyName), &root, &subkey)) {
    return ReportUsageError(kCommand, "'" + keyName + "' is " + std::string(kNotAKeyName));
  }
  if (!RequireRegistryFile(kCommand)) return kExitFailure;
  Registry& registry = Seam<Registry>::Get();
  RegistryKey key = kNoKey;
  const RegistryStatus status = registry.OpenKey(root, subkey.c_str(), 0, &key);
  if (status != kRegSuccess) {
    return ReportFailure(kCommand, status == kRegNotFound
                                       ? "no key " + keyName + " in " + RegistryInMessages()
                                       : RegistryFailure(status));
  }
  const int exitCode =
      operands.size() == 2 ? QueryValue(key, keyName, operands[1]) : QueryKey(key, keyName);
  // Both queries return their exit code instead of leaving early, so the key opened above is
  // closed on success and on failure.
  registry.CloseKey(key);
  return exitCode;
}

int RunReg(std::span<char*> args) {
  // The lines below take args[0] and the span after it, which need at least one argument.
  if (args.empty()) return ReportUsageError(kCommand, "want an action: import, export or query");
  const std::string_view action = args[0];
  const std::span<char*> rest = args.subspan(1);
  if (action == "import") return Import(rest);
  if (action == "export") return Export(rest);
  if (action == "query") return Query(rest);
  return ReportUsageError(kCommand,
                          "unknown action '" + std::string(action) + "' (import, export or query)");
}

const CommandRegistration registration{{
    "reg",
    "import, export and query the registry (.reg text)",
    "Usage: kivo reg import FILE\n"
    "       kivo reg export [--utf8] [KEY] [FILE]\n"
    "       kivo reg export [--utf8] [KEY] --output FILE\n"
    "       kivo reg query KEY [NAME]\n"
    "\n"
    "import  reads a .reg file (\"-\": standard input; UTF-16LE with its byte-order\n"
    "        mark or UTF-8) and makes all its changes at once; a malformed line is\n"
    "        reported with its number and nothing is written.\n"
    "export  writes KEY and everything below it (no KEY, or \"\": the whole registry)\n"
    "        as .reg text to FILE (\"-\" or none: standard output). A lone argument\n"
    "        ending in .reg is the FILE of a whole-registry export. The text is\n"
    "        UTF-16LE with a byte-order mark, the format's own encoding; --utf8\n"
    "        writes UTF-8 instead, for diffs and text tools. A regular FILE is\n"
    "        replaced at once (never left half-written, its permissions kept); a\n"
    "        symbolic link's target is replaced, the link kept; a device or pipe is\n"
    "        written in place.\n"
    "query   prints KEY's values as .reg lines and its subkeys, or with NAME (\"@\": the\n"
    "        default value) that value alone: text as is, a dword in decimal.\n"
    "\n"
    "Options:\n"
    "  --output FILE   export to FILE\n"
    "  --utf8          export as UTF-8 without a byte-order mark\n"
    "\n"
    "KEY is HKEY_LOCAL_MACHINE\\... or HKEY_CURRENT_USER\\.... Export and query only\n"
    "read: a missing registry file is an error, never created.\n",
    RunReg,
}};

}  // namespace
}  // namespace kivo::tool

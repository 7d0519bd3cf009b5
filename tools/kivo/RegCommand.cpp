// kivo reg: import, export and query the registry in .reg text.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Command.h"
#include "Platform/Registry.h"
#include "Platform/TextConversion.h"
#include "Tooling/RegFile.h"

namespace kivo::tool {
namespace {

using namespace kivo::platform;

int Fail(const std::string& message) {
  std::fprintf(stderr, "kivo reg: %s\n", message.c_str());
  return 1;
}

bool ReadInput(const std::string& file, std::string* text) {
  std::ostringstream content;
  if (file == "-") {
    content << std::cin.rdbuf();
  } else {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    content << in.rdbuf();
  }
  *text = content.str();
  return true;
}

// Through a temporary file and a rename, so no half-written file is left.
bool WriteOutput(const std::string& file, const std::string& text) {
  if (file.empty() || file == "-")
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  std::string temporary = file + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!(out << text) || !out.flush()) return false;
  }
  std::error_code failed;
  std::filesystem::rename(temporary, file, failed);
  if (failed) std::filesystem::remove(temporary, failed);
  return !failed;
}

int Import(std::span<char*> args) {
  if (args.size() != 1) return Fail("usage: kivo reg import FILE");
  std::string text;
  if (!ReadInput(args[0], &text)) return Fail(std::string("cannot read ") + args[0]);
  RegFileError error;
  if (!ImportRegFile(text, &error)) {
    std::string where = error.line != 0 ? std::to_string(error.line) + ": " : "";
    return Fail(std::string(args[0]) + ":" + where + error.message + "; nothing was written");
  }
  return 0;
}

int Export(std::span<char*> args) {
  if (args.size() > 2) return Fail("usage: kivo reg export [KEY] [FILE]");
  std::u16string key = args.empty() ? u"" : Utf8ToUtf16(args[0]);
  std::string text;
  RegFileError error;
  if (!ExportRegFile(key, &text, &error)) return Fail(error.message);
  std::string file = args.size() == 2 ? args[1] : "";
  if (!WriteOutput(file, text)) return Fail(std::string("cannot write ") + file);
  return 0;
}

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
  if ((type == REG_SZ || type == REG_EXPAND_SZ) && data.size() % 2 == 0) {
    std::u16string text = RegDataUnits(data);
    return Utf16ToUtf8(std::u16string_view(text).substr(0, text.find(u'\0')));
  }
  if (type == REG_DWORD && data.size() == 4) return std::to_string(RegDataDword(data));
  return FormatRegValueData(type, data, 0);
}

int Query(std::span<char*> args) {
  if (args.empty() || args.size() > 2) return Fail("usage: kivo reg query KEY [NAME]");
  Registry& registry = Seam<Registry>::Get();
  RegistryKey root = kNoKey;
  std::u16string subkey;
  if (!SplitKeyName(Utf8ToUtf16(args[0]), &root, &subkey)) {
    return Fail(std::string("not a key of HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER: ") + args[0]);
  }
  RegistryKey key = kNoKey;
  RegistryStatus status = registry.OpenKey(root, subkey.c_str(), 0, &key);
  if (status != kRegSuccess) return Fail(std::string("no key ") + args[0]);
  int exitCode = 0;
  if (args.size() == 2) {
    // "@" names the default value.
    std::u16string name = std::strcmp(args[1], "@") == 0 ? u"" : Utf8ToUtf16(args[1]);
    uint32_t type = 0;
    std::vector<uint8_t> data = ValueData(key, name, &type, &status);
    if (status == kRegSuccess) {
      std::printf("%s\n", PlainData(type, data).c_str());
    } else {
      exitCode = Fail(std::string("no value ") + args[1] + " in " + args[0]);
    }
  } else {
    std::string text;
    RegFileError error;
    if (ExportRegFile(Utf8ToUtf16(args[0]), &text, &error, true)) {
      // The key's section without the header and the section's own line,
      // then its subkeys' names.
      size_t values = text.find('\n', kRegFileHeader.size() + 2) + 1;
      std::fwrite(text.data() + values, 1, text.size() - values - 1, stdout);
      for (uint32_t index = 0;; ++index) {
        char16_t name[kMaxKeyNameLength + 1];
        uint32_t length = kMaxKeyNameLength + 1;
        if (registry.EnumKey(key, index, name, &length) != kRegSuccess) break;
        std::printf("[%s\\%s]\n", args[0], Utf16ToUtf8({name, length}).c_str());
      }
    } else {
      exitCode = Fail(error.message);
    }
  }
  registry.CloseKey(key);
  return exitCode;
}

int RunReg(std::span<char*> args) {
  if (args.empty()) return Fail("usage: kivo reg import|export|query ...");
  std::string_view action = args[0];
  std::span<char*> rest = args.subspan(1);
  if (action == "import") return Import(rest);
  if (action == "export") return Export(rest);
  if (action == "query") return Query(rest);
  return Fail(std::string("unknown action '").append(action) + "' (import, export or query)");
}

const CommandRegistration registration{{
    "reg",
    "import, export and query the registry (.reg text)",
    "usage: kivo reg import FILE\n"
    "       kivo reg export [KEY] [FILE]\n"
    "       kivo reg query KEY [NAME]\n\n"
    "import  reads a .reg file (\"-\": standard input) and makes all its changes at once;\n"
    "        a malformed line is reported with its number and nothing is written.\n"
    "export  writes KEY and everything below it (no KEY, or \"\": the whole registry)\n"
    "        as .reg text to FILE, or to standard output.\n"
    "query   prints KEY's values as .reg lines and its subkeys, or with NAME (\"@\": the\n"
    "        default value) that value alone: text as is, a dword in decimal.\n\n"
    "KEY is HKEY_LOCAL_MACHINE\\... or HKEY_CURRENT_USER\\...; the registry file is\n"
    "$KIVO_REGISTRY, else $XDG_DATA_HOME/kivo/registry.db, else\n"
    "~/.local/share/kivo/registry.db.\n",
    RunReg,
}};

}  // namespace
}  // namespace kivo::tool

// RegFile: the .reg text format, read into registry changes and written from a key's tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Registry.h"

namespace kivo::platform {

// The format: a header line ("Windows Registry Editor Version 5.00"; on
// reading also "REGEDIT4"), then sections "[ROOT\key\...]" (or "[-ROOT\...]"
// to delete the key with everything below it), each followed by value
// lines: "name"="text", @="default", "name"=dword:0000000a,
// "name"=hex:01,02 or "name"=hex(N):... for other types, and "name"=- to
// delete a value. Hex data may continue over lines ending in "\". Blank
// lines and lines starting with ";" are ignored. In quoted text "\\" and
// "\"" stand for \ and ". Text is UTF-8 (UTF-16LE with its byte-order
// mark, and a UTF-8 byte-order mark, are read too); written lines end in
// "\n". ROOT is HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER.

inline constexpr std::string_view kRegFileHeader = "Windows Registry Editor Version 5.00";

// One change a .reg file asks for, in file order. The changes of one
// section share its key's path.
struct RegFileChange {
  enum class Kind { kDeleteKey, kCreateKey, kSetValue, kDeleteValue };
  Kind kind = Kind::kCreateKey;
  RegistryKey root = kNoKey;
  // Below the root; empty only for a root's section. Never null.
  std::shared_ptr<const std::u16string> subkey;
  std::u16string name;  // the value's name; empty for the default value
  uint32_t type = REG_NONE;
  std::vector<uint8_t> data;
  size_t line = 0;
};

struct RegFileError {
  size_t line = 0;  // 1-based; 0 when the problem is not one line's
  std::string message;
  // The registry failed (its message names the registry file), not the text.
  bool inRegistry = false;
};

// What the changes of one file may take in memory, all told.
inline constexpr size_t kMaxRegFileChangeBytes = size_t{1} << 30;

// Reads the whole text; false, with the first malformed line, when any
// line is malformed, and when the changes would take more than `bound`
// bytes. Keys deeper than kMaxKeyDepth, and names that export could not
// write back, are malformed.
[[nodiscard]] bool ParseRegFile(std::string_view text, std::vector<RegFileChange>* changes,
                                RegFileError* error, size_t bound = kMaxRegFileChangeBytes);

// Makes every change in one transaction: all of them, or none when one
// fails (the error then names its line).
[[nodiscard]] bool ApplyRegFileChanges(const std::vector<RegFileChange>& changes,
                                       RegFileError* error);

// Parses, then applies: nothing is written unless the whole text is good.
[[nodiscard]] bool ImportRegFile(std::string_view text, RegFileError* error);

// The header, then the section of `keyName` ("ROOT\..."; empty: both roots)
// and, unless `keyOnly`, of every key below it, subkeys in name order and
// values in the order they were written. Reading the result back and
// exporting again gives the same text. False when the key does not exist
// or cannot be written out.
[[nodiscard]] bool ExportRegFile(std::u16string_view keyName, std::string* text,
                                 RegFileError* error, bool keyOnly = false);

// "HKEY_LOCAL_MACHINE\Software\X" into its root and "Software\X". The root's
// name is matched without case; a trailing backslash is allowed. False for
// another root, or a level whose name is empty or too long: kNotAKeyName.
[[nodiscard]] bool SplitKeyName(std::u16string_view keyName, RegistryKey* root,
                                std::u16string* subkey);
inline constexpr std::string_view kNotAKeyName =
    "not a key of HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER (each level's name 1 to 255 "
    "characters)";
// "HKEY_LOCAL_MACHINE" or "HKEY_CURRENT_USER".
[[nodiscard]] std::u16string_view RootName(RegistryKey root);

// Stored data read back: 16-bit units from pairs of bytes (a last odd
// byte left out), and the number of 4 bytes; both little-endian.
[[nodiscard]] std::u16string RegDataUnits(const std::vector<uint8_t>& data);
[[nodiscard]] uint32_t RegDataDword(const std::vector<uint8_t>& data);

// One value as the data part of a .reg value line ("text" in quotes,
// dword:..., hex(N):...), the first line `prefixLength` characters in.
[[nodiscard]] std::string FormatRegValueData(uint32_t type, const std::vector<uint8_t>& data,
                                             size_t prefixLength);
// True when the text can stand between quotes: no line break, no NUL and
// no unpaired surrogate.
[[nodiscard]] bool FitsRegText(std::u16string_view text);
// A name or text between quotes, with \ and " escaped. The text must fit.
[[nodiscard]] std::string QuoteRegText(std::u16string_view text);

}  // namespace kivo::platform

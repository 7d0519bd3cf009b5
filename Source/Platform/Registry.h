// Registry: the device's hierarchical key/value store, kept in one SQLite file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Platform/Seam.h"

namespace kivo::platform {

// An open key, or one of the two roots. Handles are never reused while
// the process runs; a closed or unknown handle gives kRegInvalidHandle.
enum class RegistryKey : uint64_t {};
inline constexpr RegistryKey kNoKey{0};
inline constexpr RegistryKey HKEY_CURRENT_USER{0x80000001u};
inline constexpr RegistryKey HKEY_LOCAL_MACHINE{0x80000002u};

// Results are the platform's error codes; 0 is success.
using RegistryStatus = uint32_t;
inline constexpr RegistryStatus kRegSuccess = 0;
inline constexpr RegistryStatus kRegNotFound = 2;  // ERROR_FILE_NOT_FOUND
inline constexpr RegistryStatus kRegPathNotFound =
    3;  // ERROR_PATH_NOT_FOUND: no folder for the file
inline constexpr RegistryStatus kRegAccessDenied = 5;       // ERROR_ACCESS_DENIED
inline constexpr RegistryStatus kRegInvalidHandle = 6;      // ERROR_INVALID_HANDLE
inline constexpr RegistryStatus kRegOutOfMemory = 14;       // ERROR_OUTOFMEMORY
inline constexpr RegistryStatus kRegReadOnly = 19;          // ERROR_WRITE_PROTECT: a read-only file
inline constexpr RegistryStatus kRegDiskFull = 112;         // ERROR_DISK_FULL
inline constexpr RegistryStatus kRegInvalidParameter = 87;  // ERROR_INVALID_PARAMETER
inline constexpr RegistryStatus kRegBadPathName = 161;      // ERROR_BAD_PATHNAME
inline constexpr RegistryStatus kRegBusy = 170;             // ERROR_BUSY
inline constexpr RegistryStatus kRegMoreData = 234;         // ERROR_MORE_DATA
inline constexpr RegistryStatus kRegNoMoreItems = 259;      // ERROR_NO_MORE_ITEMS
inline constexpr RegistryStatus kRegIsDirectory = 267;      // ERROR_DIRECTORY: the file is a folder
inline constexpr RegistryStatus kRegBadDatabase = 1009;     // ERROR_BADDB: not a registry file
inline constexpr RegistryStatus kRegCorrupt = 1015;         // ERROR_REGISTRY_CORRUPT
inline constexpr RegistryStatus kRegIoFailed = 1016;        // ERROR_REGISTRY_IO_FAILED
inline constexpr RegistryStatus kRegKeyDeleted = 1018;      // ERROR_KEY_DELETED

// Value types.
inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;
inline constexpr uint32_t REG_MULTI_SZ = 7;

// Limits: a key name component holds at most 255 characters, a value name
// at most 16383, value data at most 1 MiB; a key lies at most 512 levels
// below its root.
inline constexpr uint32_t kMaxKeyNameLength = 255;
inline constexpr uint32_t kMaxKeyDepth = 512;
inline constexpr uint32_t kMaxValueNameLength = 16383;
inline constexpr uint32_t kMaxValueDataSize = 1u << 20;

// Key and value names compare as their characters folded by this do: Latin,
// Greek and Cyrillic letters fold to their capitals.
[[nodiscard]] char16_t FoldNameCase(char16_t c);
// Whether two names are the same name by that rule.
[[nodiscard]] bool SameName(std::u16string_view a, std::u16string_view b);

// The operations follow the device: a subkey name may hold several levels
// separated by backslashes (creating makes each missing level); names of
// keys and values are case-insensitive and keep the case they were created
// with; deleting a key deletes its values and all its subkeys; access masks
// are accepted and not enforced. Every write is one atomic transaction and
// is seen at once by every process sharing the file; FlushKey makes the
// writes so far durable. Names are NUL-terminated 16-bit text; a null or
// empty value name is the key's default value.
// A file whose key tree loops, or whose keys lead back to a root, is
// corrupt (kRegCorrupt) and is never walked round.
class Registry {
 public:
  // RegCreateKeyExW: opens `subkey` below `parent`, creating what is
  // missing. An empty or null subkey opens `parent` again. A key that would
  // lie deeper than kMaxKeyDepth is refused (kRegInvalidParameter).
  virtual RegistryStatus CreateKey(RegistryKey parent, const char16_t* subkey, uint32_t access,
                                   RegistryKey* result) = 0;
  // RegOpenKeyExW: opens an existing key; kRegNotFound when it is missing.
  virtual RegistryStatus OpenKey(RegistryKey parent, const char16_t* subkey, uint32_t access,
                                 RegistryKey* result) = 0;
  virtual RegistryStatus CloseKey(RegistryKey key) = 0;
  // RegSetValueExW: stores `size` bytes of `data` as given.
  virtual RegistryStatus SetValue(RegistryKey key, const char16_t* name, uint32_t type,
                                  const void* data, uint32_t size) = 0;
  // RegQueryValueExW: `type` and `data` may be null. `size` holds the
  // buffer's capacity on entry and the value's size on return; a buffer too
  // small gives kRegMoreData and leaves `data` unchanged.
  virtual RegistryStatus QueryValue(RegistryKey key, const char16_t* name, uint32_t* type,
                                    void* data, uint32_t* size) = 0;
  // RegDeleteValueW.
  virtual RegistryStatus DeleteValue(RegistryKey key, const char16_t* name) = 0;
  // RegQueryInfoKeyW: the counts of subkeys and values; any may be null.
  virtual RegistryStatus QueryInfoKey(RegistryKey key, uint32_t* subkeyCount,
                                      uint32_t* valueCount) = 0;
  // RegEnumKeyExW: the name of the subkey at `index`, in case-insensitive
  // name order. `length` holds the capacity in characters (NUL included)
  // on entry and the name's length (NUL excluded) on return; a name that
  // does not fit gives kRegMoreData. kRegNoMoreItems past the last one.
  virtual RegistryStatus EnumKey(RegistryKey key, uint32_t index, char16_t* name,
                                 uint32_t* length) = 0;
  // RegEnumValueW: the value at `index`, in the order values were first
  // written. Name and data follow EnumKey's and QueryValue's rules.
  virtual RegistryStatus EnumValue(RegistryKey key, uint32_t index, char16_t* name,
                                   uint32_t* nameLength, uint32_t* type, void* data,
                                   uint32_t* size) = 0;
  // RegDeleteKeyW: deletes `subkey` of `key` with its values and subkeys.
  virtual RegistryStatus DeleteKey(RegistryKey key, const char16_t* subkey) = 0;
  // RegFlushKey: makes every write so far durable on disk.
  virtual RegistryStatus FlushKey(RegistryKey key) = 0;

  // Runs `work` as one transaction: its writes become visible together
  // when it returns kRegSuccess, and none of them otherwise. Returns what
  // `work` returned, or why the transaction could not begin or commit.
  // Operations called from `work` (on this thread) join the transaction.
  virtual RegistryStatus Atomically(const std::function<RegistryStatus()>& work) = 0;
  // Runs `work` with its reads in one read transaction: they see the
  // registry as of one moment and take the file's locks once. Inside a
  // transaction it simply runs. A write from `work` ends the shared moment
  // and goes ahead as any write does. Returns what `work` returned, or why
  // the reading could not begin.
  virtual RegistryStatus ReadTogether(const std::function<RegistryStatus()>& work) = 0;

 protected:
  ~Registry() = default;
};

// What a status means, in words: "the registry file is read-only", say.
[[nodiscard]] std::string RegistryStatusText(RegistryStatus status);
// The same after the name of the registry it concerns: "FILE: ...".
[[nodiscard]] std::string RegistryFailure(RegistryStatus status);

}  // namespace kivo::platform

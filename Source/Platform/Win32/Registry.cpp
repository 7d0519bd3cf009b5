// Registry: the system registry (Reg*W), behind the layer's own handles.
#include "Platform/Registry.h"

#include <windows.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "Platform/Environment.h"
#include "Platform/TextConversion.h"
#include "Platform/Win32/SeparateRegistry.h"
#include "Platform/Win32/WideText.h"

namespace kivo::platform {
namespace {

// windows.h names the roots as macros of the system's values; the layer's
// are the same numbers without the sign extension.
RegistryKey LayerRoot(HKEY systemRoot) {
  // On x64 HKEY_LOCAL_MACHINE is 0xFFFFFFFF80000002; the 32-bit cast keeps 0x80000002.
  return RegistryKey{static_cast<uint32_t>(reinterpret_cast<uintptr_t>(systemRoot))};
}

// Counts no further than limit + 1, so a result above `limit` means too long, however long the
// text is. Null counts as empty.
size_t BoundedLength(const char16_t* text, size_t limit) {
  size_t length = 0;
  if (text != nullptr) {
    while (length <= limit && text[length] != 0) ++length;
  }
  return length;
}

// The device's rules for a subkey path, which the system checks less
// strictly: no empty level, no level longer than a key name may be.
RegistryStatus CheckSubkey(const char16_t* subkey, std::wstring* path, uint32_t* levels) {
  path->clear();
  *levels = 0;
  if (subkey == nullptr) return kRegSuccess;
  std::u16string_view rest(subkey);
  // One trailing backslash is forgiven: "A\B\" has two levels. A second one leaves an empty last
  // level, which is refused.
  if (!rest.empty() && rest.back() == u'\\') rest.remove_suffix(1);
  size_t levelStart = 0;
  // Runs one step past the last unit so that the final level is checked like those before it.
  // "A\B" ends levels at 1 and 3, giving two; "A\\B" finds an empty level at 2 and fails.
  for (size_t at = 0; at <= rest.size(); ++at) {
    if (at < rest.size() && rest[at] != u'\\') continue;
    // Null, "" and "\" all name the parent key itself, with zero levels.
    if (rest.empty()) break;
    size_t level = at - levelStart;
    if (level == 0) return kRegBadPathName;
    if (level > kMaxKeyNameLength) return kRegInvalidParameter;
    ++*levels;
    levelStart = at + 1;
  }
  path->assign(AsWide(rest.data()), rest.size());
  return kRegSuccess;
}

RegistryStatus CheckValueName(const char16_t* name) {
  return BoundedLength(name, kMaxValueNameLength) > kMaxValueNameLength ? kRegInvalidParameter
                                                                        : kRegSuccess;
}

// A null name means the key's default value, which the system knows by the empty name.
const wchar_t* ValueName(const char16_t* name) { return name != nullptr ? AsWide(name) : L""; }

// What a handle stands for. In `handles_` the record owns its system key until CloseKey; for a
// root it is filled in for one call and owns nothing.
struct OpenKeyRecord {
  HKEY key = nullptr;
  uint32_t depth = 0;  // levels below its root
};

// Callers hold numbers, not system keys. The operations on a key go through WithKey, which takes
// the lock, turns the number into a system key and runs the work on it. OpenOrCreate issues the
// numbers and CloseKey retires them.
class SystemRegistry final : public Registry {
 public:
  RegistryStatus CreateKey(RegistryKey parent, const char16_t* subkey, uint32_t access,
                           RegistryKey* result) override {
    return OpenOrCreate(parent, subkey, access, true, result);
  }

  RegistryStatus OpenKey(RegistryKey parent, const char16_t* subkey, uint32_t access,
                         RegistryKey* result) override {
    return OpenOrCreate(parent, subkey, access, false, result);
  }

  RegistryStatus CloseKey(RegistryKey key) override {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // A root's number is not in the table and stays usable, so closing it succeeds and does
    // nothing.
    if (IsRoot(key)) return kRegSuccess;
    auto found = handles_.find(static_cast<uint64_t>(key));
    if (found == handles_.end()) return kRegInvalidHandle;
    RegCloseKey(found->second.key);
    // Numbers are not issued twice, so a stale handle is reported as invalid instead of reaching a
    // newer key.
    handles_.erase(found);
    return kRegSuccess;
  }

  RegistryStatus SetValue(RegistryKey key, const char16_t* name, uint32_t type, const void* data,
                          uint32_t size) override {
    // Null data is accepted with size 0, which stores an empty value.
    if (CheckValueName(name) != kRegSuccess || size > kMaxValueDataSize ||
        (data == nullptr && size != 0)) {
      return kRegInvalidParameter;
    }
    return WithKey(key, [&](HKEY system) -> RegistryStatus {
      return RegSetValueExW(system, ValueName(name), 0, type, static_cast<const BYTE*>(data), size);
    });
  }

  RegistryStatus QueryValue(RegistryKey key, const char16_t* name, uint32_t* type, void* data,
                            uint32_t* size) override {
    if (CheckValueName(name) != kRegSuccess) return kRegInvalidParameter;
    return WithKey(key, [&](HKEY system) -> RegistryStatus {
      return QueryInto(system, ValueName(name), type, data, size);
    });
  }

  RegistryStatus DeleteValue(RegistryKey key, const char16_t* name) override {
    if (CheckValueName(name) != kRegSuccess) return kRegInvalidParameter;
    return WithKey(key, [&](HKEY system) -> RegistryStatus {
      return RegDeleteValueW(system, ValueName(name));
    });
  }

  RegistryStatus QueryInfoKey(RegistryKey key, uint32_t* subkeyCount,
                              uint32_t* valueCount) override {
    return WithKey(key, [&](HKEY system) -> RegistryStatus {
      DWORD subkeys = 0;
      DWORD values = 0;
      LSTATUS status = RegQueryInfoKeyW(system, nullptr, nullptr, nullptr, &subkeys, nullptr,
                                        nullptr, &values, nullptr, nullptr, nullptr, nullptr);
      if (status != ERROR_SUCCESS) return status;
      if (subkeyCount != nullptr) *subkeyCount = subkeys;
      if (valueCount != nullptr) *valueCount = values;
      return status;
    });
  }

  RegistryStatus EnumKey(RegistryKey key, uint32_t index, char16_t* name,
                         uint32_t* length) override {
    return WithKey(key, [&](HKEY system) -> RegistryStatus {
      wchar_t found[kMaxKeyNameLength + 1];
      // Going in, this is the room with the terminator; coming back, the name's length without it.
      DWORD foundLength = std::size(found);
      LSTATUS status =
          RegEnumKeyExW(system, index, found, &foundLength, nullptr, nullptr, nullptr, nullptr);
      if (status != ERROR_SUCCESS) return status;
      return CopyName(found, foundLength, name, length);
    });
  }

  RegistryStatus EnumValue(RegistryKey key, uint32_t index, char16_t* name, uint32_t* nameLength,
                           uint32_t* type, void* data, uint32_t* size) override {
    return WithKey(key, [&](HKEY system) -> RegistryStatus {
      std::wstring found(kMaxValueNameLength + 1, L'\0');
      DWORD foundLength = static_cast<DWORD>(found.size());
      LSTATUS status = RegEnumValueW(system, index, found.data(), &foundLength, nullptr, nullptr,
                                     nullptr, nullptr);
      if (status != ERROR_SUCCESS) return status;
      // The name is written before the data is tried. If the data then does not fit, `nameLength`
      // already holds the name's length, so a caller trying again must set it back to its buffer's
      // size.
      RegistryStatus copied = CopyName(found.data(), foundLength, name, nameLength);
      if (copied != kRegSuccess) return copied;
      return QueryInto(system, found.c_str(), type, data, size);
    });
  }

  RegistryStatus DeleteKey(RegistryKey key, const char16_t* subkey) override {
    std::wstring path;
    uint32_t levels = 0;
    RegistryStatus checked = CheckSubkey(subkey, &path, &levels);
    if (checked != kRegSuccess) return checked;
    // A root can lose its subkeys but cannot itself be deleted.
    if (path.empty() && IsRoot(key)) return kRegInvalidParameter;
    return WithKey(key, [&](HKEY system) -> RegistryStatus {
      if (!path.empty()) return RegDeleteTreeW(system, path.c_str());
      // The key itself: first what it holds, then the key.
      LSTATUS status = RegDeleteTreeW(system, nullptr);
      // The handle's record stays in the table after its key is gone, so the caller still has to
      // close it.
      return status != ERROR_SUCCESS ? status : RegDeleteKeyW(system, L"");
    });
  }

  RegistryStatus FlushKey(RegistryKey key) override {
    return WithKey(key, [&](HKEY system) -> RegistryStatus { return RegFlushKey(system); });
  }

  // The system registry has no transaction these can share with the
  // device's callers: the work runs alone among this process's registry
  // calls, and what it wrote before a failure stays written.
  RegistryStatus Atomically(const std::function<RegistryStatus()>& work) override {
    // The work calls this object's other methods, which lock again on the same thread; the
    // recursive mutex lets them through.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return work();
  }

  RegistryStatus ReadTogether(const std::function<RegistryStatus()>& work) override {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return work();
  }

 private:
  static bool IsRoot(RegistryKey key) {
    return key == LayerRoot(HKEY_LOCAL_MACHINE) || key == LayerRoot(HKEY_CURRENT_USER);
  }

  static RegistryStatus CopyName(const wchar_t* found, DWORD foundLength, char16_t* name,
                                 uint32_t* length) {
    if (length == nullptr) return kRegInvalidParameter;
    // The room must include the terminator, but the length reported does not: a name of 5 units
    // needs 6, and a caller told 5 must allow one more.
    if (name == nullptr || foundLength + 1 > *length) {
      *length = foundLength;
      return kRegMoreData;
    }
    for (DWORD i = 0; i < foundLength; ++i) name[i] = static_cast<char16_t>(found[i]);
    name[foundLength] = 0;
    *length = foundLength;
    return kRegSuccess;
  }

  // RegQueryValueExW may write part of a value into a buffer too small:
  // the size is asked first, so that the caller's buffer stays as it was.
  static RegistryStatus QueryInto(HKEY system, const wchar_t* name, uint32_t* type, void* data,
                                  uint32_t* size) {
    DWORD storedType = 0;
    DWORD storedSize = 0;
    LSTATUS status = RegQueryValueExW(system, name, nullptr, &storedType, nullptr, &storedSize);
    if (status != ERROR_SUCCESS) return status;
    // Null data asks for the type and size alone.
    if (data != nullptr) {
      if (size == nullptr) return kRegInvalidParameter;
      if (storedSize > *size) {
        *size = storedSize;
        return kRegMoreData;
      }
      // Another process may replace the value between the two calls. If it grew, the system's own
      // error is returned and `size` is left alone; otherwise the second call's length is the one
      // reported.
      DWORD capacity = *size;
      status =
          RegQueryValueExW(system, name, nullptr, &storedType, static_cast<BYTE*>(data), &capacity);
      if (status != ERROR_SUCCESS) return status;
      storedSize = capacity;
    }
    if (type != nullptr) *type = storedType;
    if (size != nullptr) *size = storedSize;
    return kRegSuccess;
  }

  // The device grants every right whatever a caller asks for, so a key is
  // opened with all of them. Where the system grants a reader no more than
  // reading (HKEY_LOCAL_MACHINE for a user who is no administrator), a
  // caller that asked only to read still reads.
  static LSTATUS OpenSystemKey(HKEY system, const std::wstring& path, uint32_t access, bool create,
                               HKEY* opened) {
    LSTATUS status = ERROR_ACCESS_DENIED;
    // The second try is made only when full access was denied and the caller asked for nothing
    // beyond KEY_READ. A request with KEY_SET_VALUE in it fails at once, rather than yielding a
    // key that cannot be written.
    for (REGSAM rights : {REGSAM{KEY_ALL_ACCESS}, REGSAM{KEY_READ}}) {
      status = create ? RegCreateKeyExW(system, path.c_str(), 0, nullptr, 0, rights, nullptr,
                                        opened, nullptr)
                      : RegOpenKeyExW(system, path.c_str(), 0, rights, opened);
      if (status != ERROR_ACCESS_DENIED || (access & ~REGSAM{KEY_READ}) != 0) break;
    }
    return status;
  }

  RegistryStatus OpenOrCreate(RegistryKey parent, const char16_t* subkey, uint32_t access,
                              bool create, RegistryKey* result) {
    if (result == nullptr) return kRegInvalidParameter;
    *result = kNoKey;
    std::wstring path;
    uint32_t levels = 0;
    RegistryStatus checked = CheckSubkey(subkey, &path, &levels);
    if (checked != kRegSuccess) return checked;
    return WithKey(parent, [&](HKEY system, uint32_t depth) -> RegistryStatus {
      // The depth is the device's, below the layer's root, wherever the
      // system keeps that root.
      if (create && depth + levels > kMaxKeyDepth) return kRegInvalidParameter;
      HKEY opened = nullptr;
      LSTATUS status = OpenSystemKey(system, path, access, create, &opened);
      if (status != ERROR_SUCCESS) return status;
      // A number is used up only once the system key is open. The depth kept is the parent's plus
      // the path's levels: "A\B" below a key at depth 2 is stored as 4.
      uint64_t handle = nextHandle_++;
      handles_.emplace(handle, OpenKeyRecord{opened, depth + levels});
      *result = RegistryKey{handle};
      return status;
    });
  }

  // Runs `operation` on the system key behind `key`, given the key alone
  // or with its depth below its root.
  template <class Operation>
  RegistryStatus WithKey(RegistryKey key, const Operation& operation) {
    // Held until the operation returns, so that no other thread can close the system key while it
    // is in use.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // A copy, not a reference into `handles_`, since an operation may add to that table.
    OpenKeyRecord record;
    RegistryStatus status = SystemKey(key, &record);
    if (status != kRegSuccess) return status;
    // The operation's own parameters choose the form: OpenOrCreate takes the depth, the others
    // only the key.
    if constexpr (std::is_invocable_v<Operation, HKEY, uint32_t>) {
      return static_cast<RegistryStatus>(operation(record.key, record.depth));
    } else {
      return static_cast<RegistryStatus>(operation(record.key));
    }
  }

  RegistryStatus SystemKey(RegistryKey key, OpenKeyRecord* record) {
    // Roots are matched first because they have no entry in the table, and their system key may
    // differ from one call to the next.
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
      if (key == LayerRoot(root)) {
        record->depth = 0;
        return RootKey(root, &record->key);
      }
    }
    auto found = handles_.find(static_cast<uint64_t>(key));
    if (found == handles_.end()) return kRegInvalidHandle;
    *record = found->second;
    return kRegSuccess;
  }

  RegistryStatus RootKey(HKEY root, HKEY* system) {
    // Read at each use of a root, so a change takes effect at the next call. Keys opened earlier
    // stay where they were opened.
    const char* location = FindEnvironmentVariable("KIVO_REGISTRY");
    if (location == nullptr) {
      *system = root;
      return kRegSuccess;
    }
    // Both roots belong to one location, so a new one drops both. On first use there is nothing to
    // release.
    if (location != separateLocation_) ReleaseSeparateRoots();
    HKEY& separate = root == HKEY_CURRENT_USER ? separateCurrentUser_ : separateLocalMachine_;
    if (separate == nullptr) {
      // Both separate roots are made below HKEY_CURRENT_USER, even the one standing for
      // HKEY_LOCAL_MACHINE, and are kept open for later calls.
      LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, SeparateRootPath(location, root).c_str(),
                                       0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &separate, nullptr);
      if (status != ERROR_SUCCESS) return status;
      separateLocation_ = location;
    }
    *system = separate;
    return kRegSuccess;
  }

  void ReleaseSeparateRoots() {
    for (HKEY* separate : {&separateCurrentUser_, &separateLocalMachine_}) {
      if (*separate != nullptr) RegCloseKey(*separate);
      *separate = nullptr;
    }
    separateLocation_.clear();
  }

  // Guards all the members below. It is recursive for the sake of Atomically and ReadTogether.
  std::recursive_mutex mutex_;
  std::unordered_map<uint64_t, OpenKeyRecord> handles_;
  // Above every root value, so a handle never looks like a root.
  uint64_t nextHandle_ = uint64_t{1} << 32;
  // The location the open separate roots belong to; empty while neither is open.
  std::string separateLocation_;
  HKEY separateCurrentUser_ = nullptr;
  HKEY separateLocalMachine_ = nullptr;
};

}  // namespace

template <>
Registry& Seam<Registry>::Default() {
  static SystemRegistry instance;
  return instance;
}

}  // namespace kivo::platform

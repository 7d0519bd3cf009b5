// Module discovery scan and the rescan-once-and-retry rule.
#include "Platform/Registry.h"
#include "host/Host.h"
#include "host/ScanDirectory.h"
#include "kivo/HResult.h"
#include "registry/KeyHelpers.h"

namespace kivo {
namespace {

using platform::RegistryKey;

constexpr uint32_t kAllAccess = 0xF003F;
constexpr char16_t kRuntimeKey[] = u"Software\\Zentrova";
constexpr char16_t kModulesKey[] = u"Software\\Zentrova\\Modules";
constexpr char16_t kClassesKey[] = u"Software\\Zentrova\\Classes";
constexpr char16_t kAttachmentsKey[] = u"VUviv\\Attachments";

// A directory value: at most 520 bytes are read, and one more character
// stays zero, so the text always ends inside the buffer.
constexpr uint32_t kDirectoryValueBytes = 520;
struct DirectoryValue {
  char16_t text[kDirectoryValueBytes / sizeof(char16_t) + 1] = {};
};

platform::Registry& Registry() { return platform::Seam<platform::Registry>::Get(); }

// Empties a registration subtree, keeping the key itself.
void ClearSubtree(const char16_t* path) {
  RegistryKey key = platform::kNoKey;
  if (Registry().OpenKey(platform::HKEY_LOCAL_MACHINE, path, kAllAccess, &key) ==
      platform::kRegSuccess) {
    DeleteSubkeys(key);  // closes the key
  }
}

// Reads the value whatever its type; a missing one leaves the text empty.
void ReadDirectory(RegistryKey key, const char16_t* name, DirectoryValue* value) {
  uint32_t size = kDirectoryValueBytes;
  if (Registry().QueryValue(key, name, nullptr, value->text, &size) != platform::kRegSuccess) {
    *value = DirectoryValue{};
  }
}

// A tree whose root does not fit the scan's path buffer is skipped.
void ScanTree(CHost& host, const DirectoryValue& value) {
  ScanPath root;
  if (value.text[0] != 0 && root.Append(value.text)) ScanDirectory(host, root);
}

}  // namespace

// Rebuilds the class and module registrations from the two directory trees
// named in the registry. Loaded modules and the class cache stay as they are.
HRESULT CHost::Rescan() {
  rescanned = 1;
  DirectoryValue rootDirectory;
  DirectoryValue topDirectory;
  RegistryKey runtime = platform::kNoKey;
  if (Registry().OpenKey(platform::HKEY_LOCAL_MACHINE, kRuntimeKey, kAllAccess, &runtime) ==
      platform::kRegSuccess) {
    ClearSubtree(kModulesKey);
    ClearSubtree(kClassesKey);
    RegistryKey attachments = platform::kNoKey;
    if (Registry().OpenKey(platform::HKEY_LOCAL_MACHINE, kAttachmentsKey, kAllAccess,
                           &attachments) == platform::kRegSuccess) {
      ReadDirectory(attachments, u"TopDir", &topDirectory);
      Registry().CloseKey(attachments);
    }
    ReadDirectory(runtime, u"ROOTDIR", &rootDirectory);
    Registry().CloseKey(runtime);
  }
  ScanTree(*this, rootDirectory);
  ScanTree(*this, topDirectory);
  Registry().FlushKey(platform::HKEY_LOCAL_MACHINE);
  return S_OK;
}

// S_FALSE asks the caller to try once more, after the one rescan a host
// makes on its own account; out of memory is not worth a rescan.
HRESULT CHost::HandleMissingClass(HRESULT failure, const GUID*, IUnknown*, const GUID*, void**) {
  if (rescanned != 0) return E_FAIL;
  if (failure == E_OUTOFMEMORY) return failure;
  Rescan();
  FreeUnusedModules();
  Registry().FlushKey(platform::HKEY_LOCAL_MACHINE);
  return S_FALSE;
}

}  // namespace kivo

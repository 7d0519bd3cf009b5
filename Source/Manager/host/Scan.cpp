// Module discovery scan and the rescan-once-and-retry rule.
#include "common/OutOfMemoryResult.h"
#include "host/Host.h"
#include "host/ScanDirectory.h"
#include "kivo/HResult.h"
#include "registry/CollectedEntries.h"
#include "registry/FaultedModules.h"
#include "registry/KeyDeletion.h"
#include "registry/KeyPaths.h"
#include "registry/RegistryLayout.h"
#include "registry/RegistryValues.h"

namespace kivo {
namespace {

using platform::HKEY_LOCAL_MACHINE;

// Empties a registration subtree, keeping the key itself.
void ClearSubtree(const char16_t* path) {
  ScopedKey key(OpenKeyPath(HKEY_LOCAL_MACHINE, {path}, KEY_ALL_ACCESS));
  if (key) DeleteSubkeys(key.release());
}

// A tree whose root does not fit the scan's path buffer is skipped.
void ScanTree(CHost& host, const RegistryText& directory) {
  ScanPath root;
  if (!directory.empty() && root.Append(directory.c_str())) ScanDirectory(host, root);
}

platform::Registry& Registry() { return platform::Seam<platform::Registry>::Get(); }

void FlushRegistry() { Registry().FlushKey(HKEY_LOCAL_MACHINE); }

// The two directory trees named in the registry; false, with nothing to
// scan, when the runtime's key cannot be opened.
bool ReadDirectories(RegistryText* rootDirectory, RegistryText* topDirectory) {
  ScopedKey runtime(OpenKeyPath(HKEY_LOCAL_MACHINE, {kZentrovaKey}, KEY_ALL_ACCESS));
  if (!runtime) return false;
  // Directory values are read whatever their type; a missing one stays
  // empty. ROOTDIR is a value of the key already open.
  (void)ReadStringValue(HKEY_LOCAL_MACHINE, {kAttachmentsKey, kTopDirValue}, topDirectory);
  (void)ReadKeyStringValue(runtime.get(), kRootDirValue, rootDirectory);
  return true;
}

// Replaces the registration subtrees with what the scan collected.
void WriteRegistrations(const CollectedEntries& collected) {
  ClearSubtree(kModulesKey);
  ClearSubtree(kClassesKey);
  collected.WriteAll();
  ForgetOutdatedFaults();
}

}  // namespace

// Rebuilds the registrations from disk. The modules' registration passes
// run first, with their entries collected in memory: no module code runs
// while the registry's write lock is held, so a module that hangs holds up
// no other process. One transaction then replaces the subtrees with what
// was collected: a commit per value would cost far more than the scan, and
// other processes see the old registrations or the new, never a mix. When
// the transaction cannot be had, the writes go without it. Loaded modules
// and the class cache stay as they are.
HRESULT CHost::Rescan() {
  rescanned = 1;
  // The scan's collection and lists are containers on the heap service.
  return OutOfMemoryResult([this] {
    RegistryText rootDirectory;
    RegistryText topDirectory;
    if (ReadDirectories(&rootDirectory, &topDirectory)) {
      CollectedEntries collected;
      {
        ScopedCollection collecting(collected);
        ScanTree(*this, rootDirectory);
        ScanTree(*this, topDirectory);
      }
      // A registration that could not be kept: the registrations stay as
      // they were rather than lose it.
      if (!collected.Complete()) return E_OUTOFMEMORY;
      platform::RegistryStatus status = Registry().Atomically([&collected] {
        WriteRegistrations(collected);
        return platform::kRegSuccess;
      });
      if (status != platform::kRegSuccess) WriteRegistrations(collected);
    }
    FlushRegistry();
    return S_OK;
  });
}

// S_FALSE asks the caller to try once more, after the one rescan a host
// makes on its own account; out of memory is not worth a rescan.
HRESULT CHost::HandleMissingClass(HRESULT failure, const GUID*, IUnknown*, const GUID*, void**) {
  if (rescanned != 0) return E_FAIL;
  if (failure == E_OUTOFMEMORY) return failure;
  Rescan();
  FreeUnusedModules();
  FlushRegistry();
  return S_FALSE;
}

}  // namespace kivo

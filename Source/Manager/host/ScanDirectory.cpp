// ScanDirectory: the depth-first walk that registers the modules it finds.
#include "host/ScanDirectory.h"

#include "Platform/DynamicLibrary.h"
#include "Platform/Files.h"
#include "host/Host.h"
#include "host/ModuleCandidate.h"

namespace kivo {
namespace {

constexpr int8_t kRegisterMode = -1;

bool IsDotOrDotDot(const char16_t* name) {
  return name[0] == u'.' && (name[1] == 0 || (name[1] == u'.' && name[2] == 0));
}

// Loads the library just long enough for its registration pass. Whatever
// fails here is skipped without a word: the walk goes on. The mark spans
// every moment the module's code may run (its constructors and destructors
// too), so a module that takes the process down is skipped from then on.
void RegisterFoundLibrary(CHost& host, const char16_t* path, const ModuleStamp& stamp) {
  if (ModuleDiedRunning(path, stamp)) return;
  MarkModuleRunning(path, stamp);
  platform::DynamicLibrary& libraries = platform::Seam<platform::DynamicLibrary>::Get();
  void* library = libraries.Load(path);
  if (library != nullptr) {
    (void)host.RegisterLibrary(library, kRegisterMode);
    libraries.Free(library);
  }
  ClearModuleRunning(path);
}

}  // namespace

void ScanDirectory(CHost& host, ScanPath& directory) {
  const size_t directoryLength = directory.Length();
  platform::Files& files = platform::Seam<platform::Files>::Get();
  void* listing = files.OpenListing(directory.Text());
  if (listing == nullptr) return;
  platform::Files::DirectoryEntry entry;
  while (files.NextEntry(listing, &entry)) {
    if (entry.isDirectory && IsDotOrDotDot(entry.name)) continue;
    if (!entry.isDirectory && !HasModuleFileName(entry.name)) continue;
    // An entry whose path would not fit is skipped.
    if (directory.AppendSeparator() && directory.Append(entry.name)) {
      if (entry.isDirectory) {
        ScanDirectory(host, directory);
      } else if (ModuleStamp stamp; MentionsModuleEntry(directory.Text(), &stamp)) {
        RegisterFoundLibrary(host, directory.Text(), stamp);
      }
    }
    directory.Truncate(directoryLength);
  }
  files.CloseListing(listing);
}

}  // namespace kivo

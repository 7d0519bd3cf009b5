// ScanExplanation: the scan's walk retraced with the library's own candidate tests.
#include "ScanExplanation.h"

#include <algorithm>

#include "Platform/DynamicLibrary.h"
#include "Platform/Files.h"
#include "Platform/TextConversion.h"
#include "host/ModuleCandidate.h"
#include "host/ScanPath.h"
#include "registry/FaultedModules.h"

namespace kivo::tool {
namespace {

// Walks the scan folders again after a rescan and gives each file a verdict: registered, or
// skipped and why. One Walk object goes through all the folders, extending and cutting back a
// single path buffer as it descends, and collects the verdicts in the order it meets the files.
// The tests run from the cheapest to the one that loads the library, and the first that applies
// gives the reason.
bool IsDotOrDotDot(const char16_t* name) {
  // Each character is read only after the one before it proved to be a dot, so the test stops at
  // the terminator. "." and ".." match; ".git" and "..a" do not.
  return name[0] == u'.' && (name[1] == 0 || (name[1] == u'.' && name[2] == 0));
}

// Why a candidate the scan did not register was skipped.
std::string WhyNotRegistered(const char16_t* path) {
  platform::DynamicLibrary& loader = platform::Seam<platform::DynamicLibrary>::Get();
  // Loading runs the library's own start-up code, which is why File calls this only after its
  // other tests, including the one for files that took a process down.
  void* library = loader.Load(path);
  if (library == nullptr) return "cannot be loaded: " + platform::LastLoadFailureText();
  const bool hasEntry = loader.Lookup(library, u"_CreateModule") != nullptr;
  // Only the yes or no of the lookup is kept, so nothing points into the library once it is freed.
  loader.Free(library);
  return hasEntry ? "loaded, but not registered: its module entry or registration failed, or "
                    "another file registered the same module"
                  : "exports no _CreateModule (the name is only in its bytes)";
}

class Walk {
 public:
  // Keeps a reference to the snapshot, which must outlive the walk, and reads the list of faulted
  // modules once for all folders.
  explicit Walk(const RegistrationSnapshot& registered)
      : registered_(registered), faulted_(FaultedModulePaths()) {}

  // `directory` is both input and scratch space: it is extended for each entry and cut back after
  // it, so the caller gets it back unchanged. With "mods" (length 4) and the entry a.dll it
  // becomes "mods/a.dll" and is then cut to 4 again.
  void Folder(ScanPath& directory) {
    const size_t length = directory.Length();
    platform::Files& files = platform::Seam<platform::Files>::Get();
    void* listing = files.OpenListing(directory.Text());
    if (listing == nullptr) {
      verdicts_.push_back({platform::Utf16ToUtf8(directory.Text()), false, "cannot be listed"});
      return;
    }
    platform::Files::DirectoryEntry entry;
    while (files.NextEntry(listing, &entry)) {
      // Following these two would walk the same folder again or climb out of it, without end.
      if (entry.isDirectory && IsDotOrDotDot(entry.name)) continue;
      if (!directory.AppendSeparator() || !directory.Append(entry.name)) {
        // JoinPath adds a separator of its own, so the path is cut back before the verdict is
        // built.
        directory.Truncate(length);  // without the separator that did fit
        verdicts_.push_back({platform::JoinPath(platform::Utf16ToUtf8(directory.Text()),
                                                platform::Utf16ToUtf8(entry.name)),
                             false, "its path is longer than the scan takes"});
      } else if (entry.isDirectory) {
        Folder(directory);
      } else {
        File(directory.Text(), entry.name);
      }
      directory.Truncate(length);
    }
    files.CloseListing(listing);
  }

  std::vector<FileVerdict> Take() { return std::move(verdicts_); }

 private:
  void File(const char16_t* path, const char16_t* name) {
    FileVerdict verdict{platform::Utf16ToUtf8(path), false, {}};
    // The order matters: a registered file is accepted before the fault list is consulted, and a
    // file on that list is never loaded here.
    if (!HasModuleFileName(name)) {
      verdict.reason = "not a .dll file";
    } else if (!MentionsModuleEntry(path)) {
      verdict.reason = "no module entry (_CreateModule) in its bytes";
    } else if (IsRegistered(verdict.path)) {
      verdict.registered = true;
    } else if (std::find(faulted_.begin(), faulted_.end(), path) != faulted_.end()) {
      verdict.reason =
          "its code took a process down during an earlier scan (skipped until the file changes)";
    } else {
      verdict.reason = WhyNotRegistered(path);
    }
    verdicts_.push_back(std::move(verdict));
  }

  bool IsRegistered(const std::string& path) const {
    // An exact comparison of the text: the path built by the walk must be spelled just as the
    // registry holds it, letter case included.
    return std::any_of(registered_.modules.begin(), registered_.modules.end(),
                       [&](const Registration& module) { return module.target == path; });
  }

  const RegistrationSnapshot& registered_;
  const HeapVector<HeapU16String> faulted_;
  std::vector<FileVerdict> verdicts_;
};

}  // namespace

std::vector<FileVerdict> ExplainScan(const std::vector<std::string>& folders,
                                     const RegistrationSnapshot& registered) {
  Walk walk(registered);
  for (const std::string& folder : folders) {
    ScanPath root;
    if (root.Append(platform::Utf8ToUtf16(folder).c_str())) walk.Folder(root);
  }
  return walk.Take();
}

}  // namespace kivo::tool

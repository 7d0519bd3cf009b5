// Files: open/fstat/mmap for mappings, opendir/readdir for listings.
#include "Platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "Platform/TextConversion.h"

namespace kivo::platform {
namespace {

// Implements file mappings and directory listings on POSIX descriptors and DIR streams. A
// MappedFile goes through Open, then Map, then Close, and carries the handle, size and view from
// one to the next. A listing is the DIR pointer itself, passed as void*, which the caller hands
// back to CloseListing.
bool IsRealDirectory(DIR* directory, const dirent* entry) {
  // A symbolic link reports DT_LNK here and so counts as no directory.
  if (entry->d_type != DT_UNKNOWN) return entry->d_type == DT_DIR;
  // Some file systems do not fill d_type: ask without following a link.
  struct stat status {};
  return fstatat(dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISDIR(status.st_mode);
}

class PosixFiles final : public Files {
 public:
  bool Open(const char16_t* path, MappedFile* file) override {
    *file = MappedFile{};
    if (path == nullptr) return false;
    // O_NONBLOCK: a pipe with a module's name must not stall the caller.
    int handle = open(Utf16ToUtf8(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) return false;
    struct stat status {};
    // Asks about the open descriptor, not the path, so the answer holds for the very file that
    // will be mapped even if the name is replaced meanwhile.
    if (fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
      close(handle);
      return false;
    }
    file->handle = handle;
    file->size = static_cast<uint64_t>(status.st_size);
    file->modified = int64_t{status.st_mtim.tv_sec} * 1000000000 + status.st_mtim.tv_nsec;
    return true;
  }

  bool Map(MappedFile* file) override {
    // mmap refuses a length of zero, so an empty file opens but never maps.
    if (file->handle < 0 || file->size == 0) return false;
    void* view =
        mmap(nullptr, static_cast<size_t>(file->size), PROT_READ, MAP_PRIVATE, file->handle, 0);
    // mmap signals failure with MAP_FAILED, which is not null; stored as a view it would look
    // mapped.
    if (view == MAP_FAILED) return false;
    file->view = view;
    return true;
  }

  void Close(MappedFile* file) override {
    // Unmapping needs the size Open recorded, so it must stay unchanged until here. Resetting the
    // struct afterwards makes a second Close harmless, and a file that was opened but not mapped
    // only has its handle closed.
    if (file->view != nullptr)
      munmap(const_cast<void*>(file->view), static_cast<size_t>(file->size));
    if (file->handle >= 0) close(file->handle);
    *file = MappedFile{};
  }

  void* OpenListing(const char16_t* directory) override {
    if (directory == nullptr) return nullptr;
    return opendir(Utf16ToUtf8(directory).c_str());
  }

  bool NextEntry(void* listing, DirectoryEntry* entry) override {
    DIR* directory = static_cast<DIR*>(listing);
    const dirent* next = readdir(directory);
    if (next == nullptr) return false;
    std::u16string name = Utf8ToUtf16(next->d_name);
    // A UTF-8 byte never yields more than one unit, so this only guards.
    size_t length = name.size() < kMaxEntryName ? name.size() : kMaxEntryName - 1;
    name.copy(entry->name, length);
    entry->name[length] = 0;
    // Must come before the next readdir on this stream, which may overwrite the entry.
    entry->isDirectory = IsRealDirectory(directory, next);
    return true;
  }

  void CloseListing(void* listing) override {
    if (listing != nullptr) closedir(static_cast<DIR*>(listing));
  }
};

}  // namespace

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const would otherwise be private to this source.
const char16_t kPathSeparator = u'/';

bool IsPathSeparator(char16_t unit) { return unit == u'/'; }

std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char directory[PATH_MAX];
  if (getcwd(directory, sizeof directory) == nullptr) return path;
  return std::string(directory) + "/" + path;
}

template <>
Files& Seam<Files>::Default() {
  static PosixFiles instance;
  return instance;
}

}  // namespace kivo::platform

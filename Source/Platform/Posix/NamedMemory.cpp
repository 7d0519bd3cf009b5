// NamedMemory: POSIX shared memory objects (shm_open, ftruncate, mmap).
#include "Platform/NamedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "Platform/TextConversion.h"

namespace kivo::platform {
namespace {

// Closes `handle` without losing the errno of the call that failed.
void CloseKeepingError(int handle) {
  int saved = errno;
  close(handle);
  errno = saved;
}

class PosixNamedMemory final : public NamedMemory {
 public:
  Creation Create(const char16_t* name, size_t size, Block* block) override {
    std::string path = Utf16ToUtf8(name);
    int handle = shm_open(path.c_str(), O_CREAT | O_RDWR, S_IRUSR | S_IWUSR);
    // Only a block of another user's refuses us: ours are always 0600.
    if (handle < 0) return errno == EACCES ? Creation::kTakenByAnotherUser : Creation::kFailed;
    // A block left under this name by someone else is not ours to write
    // our address into (nor to resize or to change the mode of).
    struct stat status {};
    if (fstat(handle, &status) != 0) {
      CloseKeepingError(handle);
      return Creation::kFailed;
    }
    if (status.st_uid != geteuid()) {
      close(handle);
      return Creation::kTakenByAnotherUser;
    }
    if (fchmod(handle, S_IRUSR | S_IWUSR) != 0 ||
        ftruncate(handle, static_cast<off_t>(size)) != 0) {
      CloseKeepingError(handle);
      return Creation::kFailed;
    }
    void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, handle, 0);
    if (view == MAP_FAILED) {
      CloseKeepingError(handle);
      return Creation::kFailed;
    }
    *block = Block{handle, view, size};
    return Creation::kCreated;
  }

  bool Open(const char16_t* name, size_t size, Block* block) override {
    std::string path = Utf16ToUtf8(name);
    int handle = shm_open(path.c_str(), O_RDONLY, 0);
    if (handle < 0) return false;
    void* view = mmap(nullptr, size, PROT_READ, MAP_SHARED, handle, 0);
    if (view == MAP_FAILED) {
      CloseKeepingError(handle);
      return false;
    }
    *block = Block{handle, view, size};
    return true;
  }

  void Close(Block* block) override {
    if (block->view != nullptr) munmap(block->view, block->size);
    if (block->handle >= 0) close(block->handle);
    *block = Block{};
  }

  void Unlink(const char16_t* name) override { shm_unlink(Utf16ToUtf8(name).c_str()); }
};

}  // namespace

template <>
NamedMemory& Seam<NamedMemory>::Default() {
  static PosixNamedMemory instance;
  return instance;
}

}  // namespace kivo::platform

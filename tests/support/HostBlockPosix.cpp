// HostBlockPosix: shm_open and a read-only view.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

#include "HostBlock.h"

namespace kivo::test {

// Maps the pointer at the start of a process's shared memory object, found by the name
// HostBlockName builds. If opening or mapping fails, view_ stays null.
uint32_t ThisProcessId() { return static_cast<uint32_t>(getpid()); }

std::string HostBlockName(uint32_t process) {
  char name[16];
  // Process 4660 gives "/1234"; eight digits at most, so 16 bytes suffice.
  std::snprintf(name, sizeof name, "/%x", static_cast<unsigned>(process));
  return name;
}

void RemoveLeftBehindHostBlock() { shm_unlink(HostBlockName(ThisProcessId()).c_str()); }

HostBlockView::HostBlockView(uint32_t process) {
  const int handle = shm_open(HostBlockName(process).c_str(), O_RDONLY, 0);
  if (handle < 0) return;
  void* view = mmap(nullptr, sizeof(void*), PROT_READ, MAP_SHARED, handle, 0);
  // The mapping stays valid without its descriptor.
  close(handle);
  if (view != MAP_FAILED) view_ = view;
}

HostBlockView::~HostBlockView() {
  if (view_ != nullptr) munmap(const_cast<void*>(view_), sizeof(void*));
}

}  // namespace kivo::test

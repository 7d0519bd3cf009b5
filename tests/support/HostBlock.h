// HostBlock: the block that publishes a process's host, opened read-only
// as any other process would, by the system's name for it.
#pragma once

#include <cstdint>
#include <string>

namespace kivo::test {

uint32_t ThisProcessId();

// What the system names the block of `process` by: "/<pid in lower-case
// hex>" for POSIX shared memory; the digits alone for a Windows mapping.
std::string HostBlockName(uint32_t process);

// The block of `process`, held open while this lives: a POSIX name can be
// removed under it, a Windows mapping stays while any handle holds it.
class HostBlockView {
 public:
  explicit HostBlockView(uint32_t process = ThisProcessId());
  ~HostBlockView();
  HostBlockView(const HostBlockView&) = delete;
  HostBlockView& operator=(const HostBlockView&) = delete;

  [[nodiscard]] bool open() const { return view_ != nullptr; }
  // The address the block holds now; null when it is not open.
  [[nodiscard]] void* address() const {
    return view_ != nullptr ? *static_cast<void* const*>(view_) : nullptr;
  }

 private:
  intptr_t handle_ = -1;
  const void* view_ = nullptr;
};

// Removes the block under this process's name that an earlier process of
// the same id left behind, killed before it could remove it; for a process
// holding no host. Windows mappings end with their processes: none is left.
void RemoveLeftBehindHostBlock();

// The address in the block of `process`; false when it has none.
inline bool ReadPublishedHost(void** address, uint32_t process = ThisProcessId()) {
  const HostBlockView block(process);
  if (!block.open()) return false;
  *address = block.address();
  return true;
}

}  // namespace kivo::test

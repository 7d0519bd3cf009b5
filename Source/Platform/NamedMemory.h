// NamedMemory: the named shared memory block that publishes the host.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/Seam.h"

namespace kivo::platform {

class NamedMemory {
 public:
  struct Block {
    int handle = -1;       // -1 when not open
    void* view = nullptr;  // null when not mapped
    size_t size = 0;
  };
  enum class Creation {
    kCreated,
    // A block of that name that is not ours: it was not written.
    kTakenByAnotherUser,
    kFailed,  // LastError() tells why
  };
  // Creates the block `name` (16-bit text, e.g. u"/1a2b") of `size` bytes,
  // mode 0600, and maps it read-write. A block of ours left under the name
  // (by a process that is gone) is taken over. Nothing is left open unless
  // it is kCreated.
  virtual Creation Create(const char16_t* name, size_t size, Block* block) = 0;
  // Unmaps and closes what Create opened.
  virtual void Close(Block* block) = 0;
  // Removes the name.
  virtual void Unlink(const char16_t* name) = 0;
  // Opens an existing block read-only and maps it, for readers.
  virtual bool Open(const char16_t* name, size_t size, Block* block) = 0;

 protected:
  ~NamedMemory() = default;
};

}  // namespace kivo::platform

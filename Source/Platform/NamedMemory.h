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
  // Creates (or opens) the block `name` (16-bit text, e.g. u"/1a2b") of
  // `size` bytes, mode 0600, and maps it read-write. False on failure, with
  // nothing left open; LastError() tells why.
  virtual bool Create(const char16_t* name, size_t size, Block* block) = 0;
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

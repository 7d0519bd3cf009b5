// DynamicLibrary: loading libraries, looking up exports, naming a handle's file.
#pragma once

#include <cstddef>

#include "Platform/Seam.h"

namespace kivo::platform {

// A handle is what dlopen returns, or the address of a built-in library's
// record (see BuiltInLibraries.h).
class DynamicLibrary {
 public:
  // LoadLibraryW: immediate binding, local symbols; null on failure, with
  // LastError() set (8 for out of memory, else an errno-based code). A name
  // that matches a built-in library loads that one.
  virtual void* Load(const char16_t* path) = 0;
  // GetProcAddressW: an export by 16-bit name, or null.
  virtual void* Lookup(void* handle, const char16_t* name) = 0;
  // FreeLibrary.
  virtual void Free(void* handle) = 0;
  // GetModuleFileNameW: the file the handle was loaded from, as 16-bit
  // text with a NUL, cut to `capacity` units. Returns the length written
  // (NUL excluded), 0 when the loader cannot name it.
  virtual size_t FileName(void* handle, char16_t* destination, size_t capacity) = 0;
  // The handle of the library that holds `address` (for the library entry).
  virtual void* HandleOf(const void* address) = 0;
  virtual unsigned LastError() = 0;

 protected:
  ~DynamicLibrary() = default;
};

}  // namespace kivo::platform

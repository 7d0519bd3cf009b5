// DynamicLibrary: loading libraries, looking up exports, naming a handle's file.
#pragma once

#include <cstddef>
#include <string>

#include "Platform/Seam.h"

namespace kivo::platform {

// A handle is what dlopen returns, or the address of a built-in library's
// record (see BuiltInLibraries.h).
class DynamicLibrary {
 public:
  // LoadLibraryW: immediate binding, local symbols, so a library with an
  // unresolved symbol fails here instead of later; null on failure, with
  // LastError() set (8 for out of memory, else an errno-based code that is
  // never 8 or 14). A name that matches a built-in library loads that one;
  // a relative path with a '/' is taken from the working directory. A file
  // that is not a whole library image fails here (see LibraryImage.h).
  virtual void* Load(const char16_t* path) = 0;
  // GetProcAddressW: an export by 16-bit name, or null.
  virtual void* Lookup(void* handle, const char16_t* name) = 0;
  // FreeLibrary.
  virtual void Free(void* handle) = 0;
  // GetModuleFileNameW: the file the handle was loaded from, as 16-bit
  // text with a NUL. Returns the length written (NUL excluded), 0 when the
  // loader cannot name it or the name and its NUL do not fit `capacity`.
  virtual size_t FileName(void* handle, char16_t* destination, size_t capacity) = 0;
  // The handle of the library that holds `address` (for the library entry).
  virtual void* HandleOf(const void* address) = 0;
  virtual unsigned LastError() = 0;

 protected:
  ~DynamicLibrary() = default;
};

// The loader's own words for why the default loader's last Load failed
// (it names the file); empty before any failure.
[[nodiscard]] std::string LastLoadFailureText();

}  // namespace kivo::platform

// BuiltInLibraries: libraries of the platform layer loaded by name, like "WINSOCK.DLL".
#pragma once

namespace kivo::platform {

struct BuiltInLibrary {
  const char16_t* name;  // matched ignoring ASCII case
  // An export by 8-bit name, or null.
  void* (*lookup)(const char* name);
};

// The built-in libraries, ending with a record whose name is null.
const BuiltInLibrary* BuiltInLibraries();
// The built-in library called `name`, or null.
const BuiltInLibrary* FindBuiltInLibrary(const char16_t* name);
// Whether a loader handle is a built-in library's record.
bool IsBuiltInLibrary(const void* handle);

}  // namespace kivo::platform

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

}  // namespace kivo::platform

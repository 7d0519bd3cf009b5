// ExportTable: a built-in library's exports, found by name as the loader finds them.
#pragma once

#include <cstring>
#include <span>

namespace kivo::platform {

struct Export {
  const char* name;
  void* function;
};

// A function's address as an export holds it.
template <class Function>
void* ExportAddress(Function function) {
  return reinterpret_cast<void*>(function);
}

// The function of `exports` called `name`, or null (for a null name too).
inline void* FindExport(std::span<const Export> exports, const char* name) {
  if (name == nullptr) return nullptr;
  for (const Export& entry : exports) {
    if (std::strcmp(entry.name, name) == 0) return entry.function;
  }
  return nullptr;
}

}  // namespace kivo::platform

// ModuleCandidate: which files the module scan loads.
#pragma once

#include "registry/FaultedModules.h"

namespace kivo {

// A name of at least 5 characters ending in ".dll", in any case.
[[nodiscard]] bool HasModuleFileName(const char16_t* name);

// Whether the file holds the bytes "_CreateModule\0", the form in which a
// library's export table names the module entry. Read through a read-only
// mapping, so a library that is no module is never loaded. A file that
// cannot be opened or mapped, or is shorter than the pattern, holds none.
// `stamp`, when given, receives the file's size and modification time.
[[nodiscard]] bool MentionsModuleEntry(const char16_t* path, ModuleStamp* stamp = nullptr);

}  // namespace kivo

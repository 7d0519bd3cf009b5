// LibraryPath: the full path of a loaded library's file, as registrations store it.
#pragma once

#include "registry/RegistryText.h"

namespace kivo {

// GetModuleFileNameW into 260 characters. False when the loader cannot
// name the file, or its path would not fit with its terminator: a path cut
// short would name another file.
[[nodiscard]] bool GetLibraryPath(void* library, RegistryText* path);

}  // namespace kivo

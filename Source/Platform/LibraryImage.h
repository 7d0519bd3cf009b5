// LibraryImage: whether a file is a whole ELF library, before the loader maps it.
#pragma once

#include <string>

namespace kivo::platform {

// The loader trusts the program headers: a library cut short (a copy still
// in progress, say) makes it touch pages past the end of the file, and the
// process dies of SIGBUS. True when the file is an ELF image of this
// machine's class whose headers and segments all lie within the file. A
// file that cannot be read is left to the loader, which reports it.
[[nodiscard]] bool IsWholeLibraryImage(const std::string& path);

}  // namespace kivo::platform

// RegistrationListing: the registered modules and classes, printed for people.
#pragma once

#include <cstddef>

namespace kivo::tool {

struct RegistrationCounts {
  size_t modules = 0;
  size_t classes = 0;
};

// Prints every module (identifier, name, version, library path) and every
// class (identifier, name, version, the module that serves it) to stdout,
// each line starting with `indent`. Returns how many of each it printed.
RegistrationCounts PrintRegistrations(const char* indent);

}  // namespace kivo::tool

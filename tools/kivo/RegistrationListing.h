// RegistrationListing: the registered modules and classes, printed for people.
#pragma once

namespace kivo::tool {

// Prints every module (identifier, name, version, library path) and every
// class (identifier, name, version, the module that serves it) to stdout,
// each line starting with `indent`.
void PrintRegistrations(const char* indent);

}  // namespace kivo::tool

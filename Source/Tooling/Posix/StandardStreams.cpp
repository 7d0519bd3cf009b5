// StandardStreams: POSIX streams never rewrite what is written.
#include "Tooling/StandardStreams.h"

namespace kivo::platform {

void UseBinaryStandardStreams() {}

}  // namespace kivo::platform

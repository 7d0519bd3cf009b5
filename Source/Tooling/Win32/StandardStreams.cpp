// StandardStreams: the C runtime's streams start in text mode, which would
// write each "\n" as "\r\n", inside UTF-16 text too.
#include "Tooling/StandardStreams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace kivo::platform {

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace kivo::platform

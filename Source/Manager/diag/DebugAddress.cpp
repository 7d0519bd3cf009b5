// ReadDebugAddress: the listener's address, "DebugIP" of HKEY_CURRENT_USER\Software\Zentrova.
#include "diag/DebugSink.h"

namespace kivo {

void ReadDebugAddress(char**) {}

}  // namespace kivo

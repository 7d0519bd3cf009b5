// Trace output to the debugger and the network debug sink.
#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {

void CHost::TraceString(IString*) {}
void CHost::TraceText(const char*) {}
void CHost::OpenDebugChannel() {}
void CHost::CloseDebugChannel() {}

}  // namespace kivo

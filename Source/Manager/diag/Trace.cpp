// Trace output: every trace to the debugger, and to the network listener once connected.
#include <cstring>

#include "Platform/Debugger.h"
#include "Platform/Heap.h"
#include "Platform/TextConversion.h"
#include "diag/DebugMessage.h"
#include "diag/DebugSink.h"
#include "host/Host.h"
#include "kivo/HResult.h"

namespace kivo {
namespace {

void OutputLineBreak() { platform::Seam<platform::Debugger>::Get().Output(u"\n"); }

// The 8-bit text as 16-bit debugger output, then a line break.
void OutputToDebugger(const char* text) {
  const size_t length = std::strlen(text);
  auto* wide = static_cast<char16_t*>(platform::HeapAllocateZeroed(length + 1, sizeof(char16_t)));
  if (wide != nullptr) {
    platform::NarrowToWide(wide, text, length + 1);
    platform::Seam<platform::Debugger>::Get().Output(wide);
    platform::HeapFree(wide);
  }
  OutputLineBreak();
}

// The flag goes up before the attempt, so a failed attempt is not repeated.
void OpenDebugChannelOnce(CHost& host) {
  if (host.debugChannelOpened != 0) return;
  host.debugChannelOpened = 1;
  host.OpenDebugChannel();
}

}  // namespace

void CHost::TraceString(IString* text) {
  if (text == nullptr) {
    OutputLineBreak();
    return;
  }
  OpenDebugChannelOnce(*this);
  const void* buffer = nullptr;
  uint8_t isWide = 0;
  if (FAILED(text->GetBuffer(&buffer, &isWide))) return;
  if (isWide == 0) {
    const auto* narrow = static_cast<const char*>(buffer);
    OutputToDebugger(narrow);
    SendTraceMessage(&debugSink, narrow);
    return;
  }
  // Characters above 255 become "?" in the 8-bit copy.
  const uint32_t length = text->GetLength();
  auto* narrow = static_cast<char*>(platform::HeapAllocateZeroed(size_t{length} + 1, 1));
  if (narrow == nullptr) return;
  text->CopyToNarrow(narrow, 0, length + 1, nullptr, "?");
  OutputToDebugger(narrow);
  SendTraceMessage(&debugSink, narrow);
  platform::HeapFree(narrow);
}

void CHost::TraceText(const char* text) {
  if (text == nullptr) text = "";
  OutputToDebugger(text);
  OpenDebugChannelOnce(*this);
  SendTraceMessage(&debugSink, text);
}

void CHost::OpenDebugChannel() {
  const uint8_t zero = 0;
  MemFill(&debugSink, &zero, sizeof debugSink);
  if (debugAddress != nullptr) {
    platform::HeapFree(debugAddress);
    debugAddress = nullptr;
  }
  ReadDebugAddress(&debugAddress);
  if (debugAddress != nullptr) ConnectDebugSink(&debugSink, kDebugPort, debugAddress);
}

void CHost::CloseDebugChannel() {
  if (debugChannelOpened == 0 || debugAddress == nullptr) return;
  CloseDebugSink(&debugSink);
  platform::HeapFree(debugAddress);
  debugAddress = nullptr;
}

}  // namespace kivo

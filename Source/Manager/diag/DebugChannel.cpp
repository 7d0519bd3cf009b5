// DebugChannel: every trace to the debugger, and to the network listener once connected.
#include "diag/DebugChannel.h"

#include <cstring>

#include "Platform/Debugger.h"
#include "Platform/Heap.h"
#include "Platform/TextConversion.h"
#include "diag/DebugMessage.h"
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

}  // namespace

// The flag goes up before the attempt, so a failed attempt is not repeated.
void DebugChannel::OpenOnce() {
  if (opened_ != 0) return;
  opened_ = 1;
  Open();
}

void DebugChannel::TraceString(IString* text) {
  if (text == nullptr) {
    OutputLineBreak();
    return;
  }
  OpenOnce();
  const void* buffer = nullptr;
  uint8_t isWide = 0;
  if (FAILED(text->GetBuffer(&buffer, &isWide))) return;
  if (isWide == 0) {
    const auto* narrow = static_cast<const char*>(buffer);
    OutputToDebugger(narrow);
    SendTraceMessage(&sink_, narrow);
    return;
  }
  // Characters above 255 become "?" in the 8-bit copy.
  const uint32_t length = text->GetLength();
  auto* narrow = static_cast<char*>(platform::HeapAllocateZeroed(size_t{length} + 1, 1));
  if (narrow == nullptr) return;
  text->CopyToNarrow(narrow, 0, length + 1, nullptr, "?");
  OutputToDebugger(narrow);
  SendTraceMessage(&sink_, narrow);
  platform::HeapFree(narrow);
}

void DebugChannel::TraceText(const char* text) {
  if (text == nullptr) text = "";
  OutputToDebugger(text);
  OpenOnce();
  SendTraceMessage(&sink_, text);
}

void DebugChannel::Open() {
  sink_ = DebugSink{};
  if (address_ != nullptr) {
    platform::HeapFree(address_);
    address_ = nullptr;
  }
  ReadDebugAddress(&address_);
  if (address_ != nullptr) ConnectDebugSink(&sink_, kDebugPort, address_);
}

void DebugChannel::Close() {
  if (opened_ == 0 || address_ == nullptr) return;
  CloseDebugSink(&sink_);
  platform::HeapFree(address_);
  address_ = nullptr;
}

}  // namespace kivo

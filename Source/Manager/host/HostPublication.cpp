// HostPublication: the block's name, its creation, the fatal path and withdrawal.
#include "host/HostPublication.h"

#include <charconv>
#include <cstring>

#include "Platform/MessageBox.h"
#include "Platform/NamedMemory.h"
#include "Platform/Process.h"

namespace kivo {
namespace {

using platform::NamedMemory;
using platform::Seam;

// "/" and up to eight hex digits and the NUL.
char16_t gBlockName[12];
NamedMemory::Block gBlock;
// The process that published the block. A child forked from it shares the
// view and the name, which stay its parent's.
uint32_t gPublisher = 0;

constexpr uint32_t kFatalAlertFlags = 0x50000;  // set-foreground, topmost

void FormatBlockName(uint32_t processId) {
  char digits[8] = {};
  char* end = std::to_chars(digits, digits + sizeof digits, processId, 16).ptr;
  char16_t* out = gBlockName;
  *out++ = u'/';
  for (const char* digit = digits; digit != end; ++digit) *out++ = static_cast<char16_t>(*digit);
  *out = u'\0';
}

// Rare path, kept out of line: the host cannot be found by the process.
[[gnu::noinline]] void EndThreadUnpublished() {
  platform::Process& process = Seam<platform::Process>::Get();
  uint32_t lastError = process.LastError();
  Seam<platform::MessageBox>::Get().Show(u"FATAL: failed to create gHOST File Mapping",
                                         u"FATAL ERROR", kFatalAlertFlags);
  process.ExitThread(lastError);
}

}  // namespace

void PublishHost(const void* host) {
  uint32_t processId = Seam<platform::Process>::Get().ProcessId();
  FormatBlockName(processId);
  NamedMemory& memory = Seam<NamedMemory>::Get();
  NamedMemory::Block block;
  bool created = memory.Create(gBlockName, sizeof(void*), &block);
  if (!created || block.view == nullptr) {
    // A block without a view publishes nothing either.
    if (created) memory.Close(&block);
    EndThreadUnpublished();
    return;
  }
  std::memcpy(block.view, &host, sizeof host);
  gBlock = block;
  gPublisher = processId;
}

void WithdrawHost() {
  if (gBlock.view == nullptr && gBlock.handle < 0) return;
  bool ours = Seam<platform::Process>::Get().ProcessId() == gPublisher;
  if (ours && gBlock.view != nullptr) {
    const void* none = nullptr;
    std::memcpy(gBlock.view, &none, sizeof none);
  }
  NamedMemory& memory = Seam<NamedMemory>::Get();
  memory.Close(&gBlock);
  if (ours) memory.Unlink(gBlockName);
  gBlock = NamedMemory::Block{};
}

bool HostIsPublished() { return gBlock.view != nullptr; }

namespace {

// Unlike the device's mapping, a POSIX name outlives its process: a process
// that exits with its host still referenced removes the block as well.
[[gnu::destructor]] void WithdrawHostAtExit() { WithdrawHost(); }

}  // namespace

}  // namespace kivo

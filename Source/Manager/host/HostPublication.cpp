// HostPublication: the block's name, its creation, running unpublished, and withdrawal.
#include "host/HostPublication.h"

#include <charconv>
#include <cstring>
#include <iterator>

#include "Platform/Debugger.h"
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

// The host works unpublished: only tools that look for it by process id
// miss it. Said once per process, as hosts come and go under one name.
[[gnu::noinline]] void ReportUnpublished(const char16_t* why) {
  static bool reported = false;
  if (reported) return;
  reported = true;
  // Put together here: the heap may be what failed.
  char16_t text[128];
  char16_t* out = text;
  const char16_t* const pieces[] = {u"Kivo: the host block ", gBlockName, why,
                                    u"; this process's host is not published\n"};
  for (const char16_t* piece : pieces) {
    for (; *piece != u'\0' && out != text + std::size(text) - 1; ++piece) *out++ = *piece;
  }
  *out = u'\0';
  Seam<platform::Debugger>::Get().Output(text);
}

// The block cannot be made at all: the documented alert, and the host
// goes on unpublished rather than ending the thread (which, on a
// process's only thread, ended the process with status 0).
[[gnu::noinline]] void ReportFailedBlock() {
  Seam<platform::MessageBox>::Get().Show(u"FATAL: failed to create gHOST File Mapping",
                                         u"FATAL ERROR", kFatalAlertFlags);
  ReportUnpublished(u" cannot be created");
}

}  // namespace

void PublishHost(const void* host) {
  uint32_t processId = Seam<platform::Process>::Get().ProcessId();
  FormatBlockName(processId);
  NamedMemory& memory = Seam<NamedMemory>::Get();
  NamedMemory::Block block;
  switch (memory.Create(gBlockName, sizeof(void*), &block)) {
    case NamedMemory::Creation::kCreated:
      break;
    case NamedMemory::Creation::kTakenByAnotherUser:
      // Squatted: never written, and no alert for what another user did.
      ReportUnpublished(u" belongs to another user");
      return;
    case NamedMemory::Creation::kFailed:
      ReportFailedBlock();
      return;
  }
  if (block.view == nullptr) {
    // A block without a view publishes nothing either.
    memory.Close(&block);
    ReportFailedBlock();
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

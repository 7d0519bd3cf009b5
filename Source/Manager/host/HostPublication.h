// HostPublication: the process-named memory block that holds the host's address.
#pragma once

namespace kivo {

// Creates the block "/<pid in lowercase hex>" and writes `host` into it.
// A block of that name that another user owns is left alone; a block that
// cannot be made shows the fatal alert. Either way the host runs
// unpublished, which the debugger output says once per process.
void PublishHost(const void* host);
// Writes 0 into the block, unmaps, closes and removes it. Does nothing when
// nothing is published.
void WithdrawHost();
// True while a host's address is in the block.
[[nodiscard]] bool HostIsPublished();

}  // namespace kivo

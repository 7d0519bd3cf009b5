// HostPublication: the process-named memory block that holds the host's address.
#pragma once

namespace kivo {

// Creates the block "/<pid in lowercase hex>" and writes `host` into it. On
// failure shows the fatal alert and ends the calling thread with the
// platform's last error; where the thread end returns (a test's
// replacement), nothing is published.
void PublishHost(const void* host);
// Writes 0 into the block, unmaps, closes and removes it. Does nothing when
// nothing is published.
void WithdrawHost();
// True while a host's address is in the block.
[[nodiscard]] bool HostIsPublished();

}  // namespace kivo

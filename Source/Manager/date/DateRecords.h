// DateRecords: the memory of released dates, kept by each thread for its next ones.
#pragma once

namespace kivo {

// A block for one date: one this thread released before, else a new block
// from the heap service. Null when no memory is left.
[[nodiscard]] void* TakeDateRecord();

// Keeps a released date's block for this thread's next date, or gives it
// back to the heap service when the thread already keeps enough.
void KeepDateRecord(void* record);

}  // namespace kivo

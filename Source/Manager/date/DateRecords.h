// DateRecords: the memory of a released date, kept for the next one.
#pragma once

namespace kivo {

// A block for one date: the one a date released before, else a new block
// from the heap service. Null when no memory is left.
[[nodiscard]] void* TakeDateRecord();

// Keeps a released date's block for the next date, or gives it back to
// the heap service when one is already kept.
void KeepDateRecord(void* record);

}  // namespace kivo

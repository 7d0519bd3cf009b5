// DateRecords: one released date block kept for the next date, in a slot any thread may use.
#include "date/DateRecords.h"

#include <atomic>

#include "Platform/Heap.h"
#include "date/Date.h"

namespace kivo {
namespace {

// Nothing observable depends on a date's address, so a block is reused as
// it is. One slot, taken and filled by single atomic operations, needs no
// lock; and unlike a per-thread store it needs nothing torn down when a
// thread ends, which a DLL's thread-local destructors cannot do safely
// under every runtime (mingw-w64's crash or hang at exit). The block stays
// reachable until a date takes it.
std::atomic<void*> gKeptRecord{nullptr};

}  // namespace

void* TakeDateRecord() {
  // A plain load first: an empty slot costs no locked operation.
  if (gKeptRecord.load(std::memory_order_relaxed) != nullptr) {
    if (void* record = gKeptRecord.exchange(nullptr, std::memory_order_acquire)) return record;
  }
  return platform::HeapAllocate(sizeof(CDate));
}

void KeepDateRecord(void* record) {
  void* empty = nullptr;
  if (gKeptRecord.load(std::memory_order_relaxed) != nullptr ||
      !gKeptRecord.compare_exchange_strong(empty, record, std::memory_order_release,
                                           std::memory_order_relaxed)) {
    platform::HeapFree(record);
  }
}

}  // namespace kivo

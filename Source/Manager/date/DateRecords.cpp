// DateRecords: a short per-thread stack of released date blocks.
#include "date/DateRecords.h"

#include "Platform/Heap.h"
#include "date/Date.h"

namespace kivo {
namespace {

// Nothing observable depends on a date's address, so a block is reused as
// it is. Per thread, so that taking and keeping need neither a lock nor an
// atomic; the blocks go back to the heap service when the thread ends.
class KeptRecords {
 public:
  static constexpr int kMaxKept = 8;

  KeptRecords() = default;
  ~KeptRecords() {
    while (count_ > 0) platform::HeapFree(records_[--count_]);
  }
  KeptRecords(const KeptRecords&) = delete;
  KeptRecords& operator=(const KeptRecords&) = delete;

  void* Take() { return count_ > 0 ? records_[--count_] : platform::HeapAllocate(sizeof(CDate)); }
  void Keep(void* record) {
    if (count_ < kMaxKept) {
      records_[count_++] = record;
    } else {
      platform::HeapFree(record);
    }
  }

 private:
  void* records_[kMaxKept] = {};
  int count_ = 0;
};

thread_local KeptRecords tKeptRecords;

}  // namespace

void* TakeDateRecord() { return tKeptRecords.Take(); }

void KeepDateRecord(void* record) { tKeptRecords.Keep(record); }

}  // namespace kivo

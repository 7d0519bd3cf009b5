// ConsistentRead: several registry reads as one read transaction.
#pragma once

#include "Platform/Registry.h"
#include "kivo/Types.h"

namespace kivo {

// Runs `read` (returning an HRESULT) with its registry reads in one read
// transaction, so they see one state of the file and take its locks once.
// `unreadable` when the reading cannot begin.
template <class Read>
HRESULT ReadConsistently(HRESULT unreadable, const Read& read) {
  HRESULT result = unreadable;
  (void)platform::Seam<platform::Registry>::Get().ReadTogether([&] {
    result = read();
    return platform::kRegSuccess;
  });
  return result;
}

}  // namespace kivo

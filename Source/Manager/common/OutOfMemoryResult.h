// OutOfMemoryResult: a slot's work with running out of memory as its result, never an exception.
#pragma once

#include <new>

#include "kivo/HResult.h"

namespace kivo {

// No exception may leave through the binary interface: its callers are
// modules that know nothing of C++ exceptions. Work that allocates from
// the C++ runtime (scan lists, collected registrations, library paths)
// runs through this, and a std::bad_alloc becomes E_OUTOFMEMORY.
template <class Work>
HRESULT OutOfMemoryResult(const Work& work) noexcept {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace kivo

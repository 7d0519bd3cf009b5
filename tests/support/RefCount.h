// RefCount: an object's reference count, read through AddRef and Release.
#pragma once

#include <cstdint>

#include "kivo/IUnknown.h"

namespace kivo::test {

inline uint32_t RefCount(IUnknown* object) {
  uint32_t count = object->AddRef() - 1;
  object->Release();
  return count;
}

}  // namespace kivo::test

// Helpers for the host tests: reference counts and a countable test object.
#pragma once

#include <cstdint>

#include "kivo/Kivo.h"

namespace kivo::test {

// The current count of an object, read through AddRef and Release.
inline uint32_t RefCount(IUnknown* object) {
  uint32_t count = object->AddRef() - 1;
  object->Release();
  return count;
}

// A plain IUnknown on the stack whose count the test reads.
class CountedObject final : public IUnknown {
 public:
  HRESULT QueryInterface(const GUID&, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  uint32_t AddRef() override { return ++count; }
  uint32_t Release() override { return --count; }

  uint32_t count = 1;
};

}  // namespace kivo::test

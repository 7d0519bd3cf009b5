// Helpers for the host tests: reference counts and a countable test object.
#pragma once

#include <cstdint>

#include "RefCount.h"
#include "kivo/Kivo.h"

namespace kivo::test {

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

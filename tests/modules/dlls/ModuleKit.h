// ModuleKit: the objects of the test module DLLs, built on the module base.
#pragma once

#include "TestModules.h"
#include "kivo/ModuleBase.h"

namespace kivo::test {

// An object that answers which class made it.
template <uint32_t identity>
class TestObject final : public ModuleObject<TestObject<identity>, ITestObject> {
 public:
  explicit TestObject(Module& module) : ModuleObject<TestObject<identity>, ITestObject>(module) {}
  uint32_t Identify() override { return identity; }
};

template <uint32_t identity>
inline constexpr ClassCreator kCreateTestObject = &CreateObject<TestObject<identity>>;

}  // namespace kivo::test

// Exports a plain function with the library's visibility left default.
#define KIVO_TEST_EXPORT extern "C" __attribute__((visibility("default")))

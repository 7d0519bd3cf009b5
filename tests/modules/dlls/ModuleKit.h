// ModuleKit: the module object, objects and class object behind the test module DLLs.
#pragma once

#include <cstddef>

#include "TestModules.h"

namespace kivo::test {

struct ClassDescription {
  GUID clsid;
  uint32_t version;
  const char16_t* name;
  uint32_t identity;       // what the objects' Identify answers
  HRESULT createFailure;   // S_OK, or what CreateInstance answers instead of an object
};

struct ModuleDescription {
  GUID moduleId;
  uint32_t version;
  const char16_t* name;
  const ClassDescription* classes;
  size_t classCount;
  bool servesClassObjects;  // else GetClassObject answers E_NOTIMPL
  bool marksItselfUnused;   // calls MarkModuleUnused when its last object goes
};

// The body of a module's _CreateModule.
HRESULT CreateTestModule(const ModuleDescription& description, IHost* host, const GUID* iid,
                         void** out);

}  // namespace kivo::test

#define KIVO_TEST_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

// Defines the DLL's _CreateModule for a module described by `description`.
#define KIVO_TEST_MODULE(description)                                                     \
  KIVO_TEST_MODULE_ENTRY HRESULT _CreateModule(IHost* host, const GUID* iid, void** out) { \
    return kivo::test::CreateTestModule(description, host, iid, out);                     \
  }

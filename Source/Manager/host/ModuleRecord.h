// ModuleRecord: one entry of the host's list of loaded modules.
#pragma once

#include "kivo/IModule.h"

namespace kivo {

// Records are never removed: unloading nulls module and library, and
// loading the same identifier again reuses the record.
struct ModuleRecord {
  IModule* module;  // holds the one reference _CreateModule gave
  GUID moduleId;
  void* library;
};

}  // namespace kivo

// FaultedModules: the scan's memory of module files whose code took their process down.
#pragma once

#include <cstdint>

#include "common/HeapAllocator.h"

namespace kivo {

// What tells one version of a module file from the next.
struct ModuleStamp {
  uint64_t size = 0;
  int64_t modified = 0;  // nanoseconds since 1970
  bool operator==(const ModuleStamp&) const = default;
};

// Each mark is a value of HKEY_LOCAL_MACHINE "Software\Zentrova\FaultedModules"
// named by the module's path, holding the file's stamp and the process that
// runs its code. A mark is written (and committed) before the scan runs any
// code of the module and removed after the library is freed again, so a
// mark whose process is gone names a module that was running when its
// process died.
void MarkModuleRunning(const char16_t* path, const ModuleStamp& stamp);
void ClearModuleRunning(const char16_t* path);

// Whether the file at `path`, as `stamp` describes it, took a process down:
// its mark holds the same stamp and its process is gone. A changed file is
// tried again.
[[nodiscard]] bool ModuleDiedRunning(const char16_t* path, const ModuleStamp& stamp);

// Removes the marks of processes that are gone whose file is missing or has
// changed since; the scan runs it when it writes its registrations. Without
// memory for the list of marks it removes none: they go at the next scan.
void ForgetOutdatedFaults() noexcept;

// The paths of the modules that took a process down and are still as they
// were: those the scan skips (for `kivo scan --verbose`). std::bad_alloc
// when there is no memory for them.
[[nodiscard]] HeapVector<HeapU16String> FaultedModulePaths();

}  // namespace kivo

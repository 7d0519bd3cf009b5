// DllMain, run at load from an ELF constructor with the library's own handle.
#include "exports/LibraryEntry.h"

#include <cstdint>

#include "Platform/DynamicLibrary.h"
#include "exports/Export.h"
#include "exports/HostAcquisition.h"
#include "kivo/Exports.h"

namespace kivo {

void* gLibraryModule = nullptr;

namespace {

constexpr uint32_t kProcessAttach = 1;

// DllMain's body. The constructor calls it directly rather than through the
// exported name: an application that defines a DllMain of its own would
// otherwise take the call, and this library's entry would never run.
int32_t LibraryEntry(void* module, uint32_t reason) {
  if (reason == kProcessAttach) {
    if (gLibraryModule == nullptr) gHOST = nullptr;
    gLibraryModule = module;
  }
  return 1;
}

__attribute__((constructor)) void RunLibraryEntry() {
  void* self = platform::Seam<platform::DynamicLibrary>::Get().HandleOf(
      reinterpret_cast<const void*>(&RunLibraryEntry));
  LibraryEntry(self, kProcessAttach);
}

}  // namespace
}  // namespace kivo

KIVO_EXPORT int32_t DllMain(void* module, uint32_t reason, void*) {
  return kivo::LibraryEntry(module, reason);
}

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

__attribute__((constructor)) void RunLibraryEntry() {
  void* self = platform::Seam<platform::DynamicLibrary>::Get().HandleOf(
      reinterpret_cast<const void*>(&RunLibraryEntry));
  DllMain(self, kProcessAttach, nullptr);
}

}  // namespace
}  // namespace kivo

KIVO_EXPORT int32_t DllMain(void* module, uint32_t reason, void*) {
  if (reason == kivo::kProcessAttach) {
    if (kivo::gLibraryModule == nullptr) kivo::gHOST = nullptr;
    kivo::gLibraryModule = module;
  }
  return 1;
}

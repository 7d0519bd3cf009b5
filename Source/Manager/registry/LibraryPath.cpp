// LibraryPath: asking the loader, with one character to spare to see a cut.
#include "registry/LibraryPath.h"

#include "Platform/DynamicLibrary.h"
#include "registry/RegistryLayout.h"

namespace kivo {

bool GetLibraryPath(void* library, RegistryText* path) {
  static_assert(kPathCapacity <= RegistryText::kCapacity);
  char16_t buffer[kPathCapacity + 1];
  size_t length =
      platform::Seam<platform::DynamicLibrary>::Get().FileName(library, buffer, kPathCapacity + 1);
  if (length == 0 || length >= kPathCapacity) return false;
  path->Assign({buffer, length});
  return true;
}

}  // namespace kivo

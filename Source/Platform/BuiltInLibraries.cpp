// BuiltInLibraries: the table of libraries the platform layer provides itself.
#include "Platform/BuiltInLibraries.h"

namespace kivo::platform {

const BuiltInLibrary* BuiltInLibraries() {
  static const BuiltInLibrary libraries[] = {
      {nullptr, nullptr},
  };
  return libraries;
}

}  // namespace kivo::platform

// BuiltInLibraries: the table of libraries the platform layer provides itself.
#include "Platform/BuiltInLibraries.h"

#include "Platform/Winsock.h"

namespace kivo::platform {

const BuiltInLibrary* BuiltInLibraries() {
  static const BuiltInLibrary libraries[] = {
      {u"WINSOCK.DLL", &winsock::LookupExport},
      {nullptr, nullptr},
  };
  return libraries;
}

}  // namespace kivo::platform

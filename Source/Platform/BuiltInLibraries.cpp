// BuiltInLibraries: the table of libraries the platform layer provides itself.
#include "Platform/BuiltInLibraries.h"

#include "Platform/Winsock.h"

namespace kivo::platform {
namespace {

// Keeps one static table of the libraries the platform layer provides and searches it by name or
// by handle. The address of a table record doubles as the library's handle, so both searches walk
// the same array until its null-named end record.
bool SameNameIgnoringAsciiCase(const char16_t* a, const char16_t* b) {
  for (; *a != 0 && *b != 0; ++a, ++b) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    if (lower(*a) != lower(*b)) return false;
  }
  // True only when both names ended together: "WINSOCK" against "WINSOCK.DLL" leaves NUL against
  // '.', so false.
  return *a == *b;
}

}  // namespace

const BuiltInLibrary* BuiltInLibraries() {
  static const BuiltInLibrary libraries[] = {
      {u"WINSOCK.DLL", &winsock::LookupExport},
      {nullptr, nullptr},
  };
  return libraries;
}

const BuiltInLibrary* FindBuiltInLibrary(const char16_t* name) {
  for (const BuiltInLibrary* library = BuiltInLibraries(); library->name != nullptr; ++library) {
    if (SameNameIgnoringAsciiCase(library->name, name)) return library;
  }
  return nullptr;
}

bool IsBuiltInLibrary(const void* handle) {
  for (const BuiltInLibrary* library = BuiltInLibraries(); library->name != nullptr; ++library) {
    if (handle == library) return true;
  }
  return false;
}

}  // namespace kivo::platform

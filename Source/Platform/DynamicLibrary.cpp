// DynamicLibrary: dlopen/dlsym/dlclose, with the built-in libraries first.
#include "Platform/DynamicLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "Platform/BuiltInLibraries.h"
#include "Platform/TextConversion.h"

namespace kivo::platform {
namespace {

// Loads libraries by name, trying the built-in table before the system loader. A handle is
// therefore either the address of a built-in record or a value from dlopen, and the other
// operations test which kind they hold before calling the loader. One shared instance serves as
// the default and carries the last load error.
bool SameNameIgnoringAsciiCase(const char16_t* a, const char16_t* b) {
  for (; *a != 0 && *b != 0; ++a, ++b) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    if (lower(*a) != lower(*b)) return false;
  }
  return *a == *b;
}

const BuiltInLibrary* FindBuiltIn(const char16_t* name) {
  for (const BuiltInLibrary* library = BuiltInLibraries(); library->name != nullptr; ++library) {
    if (SameNameIgnoringAsciiCase(library->name, name)) return library;
  }
  return nullptr;
}

bool IsBuiltIn(void* handle) {
  for (const BuiltInLibrary* library = BuiltInLibraries(); library->name != nullptr; ++library) {
    if (handle == library) return true;
  }
  return false;
}

class PosixDynamicLibrary final : public DynamicLibrary {
 public:
  void* Load(const char16_t* path) override {
    if (path == nullptr) {
      lastError_ = EINVAL;
      return nullptr;
    }
    if (const BuiltInLibrary* builtIn = FindBuiltIn(path)) {
      // The const is cast away only to fit the void* handle; the record is not written through it.
      return const_cast<BuiltInLibrary*>(builtIn);
    }
    // dlopen need not set errno, so a value left by an earlier call would otherwise be taken for
    // this failure's cause.
    errno = 0;
    void* handle = dlopen(Utf16ToUtf8(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* message = dlerror();
      bool outOfMemory =
          errno == ENOMEM || (message != nullptr && std::strstr(message, "memory") != nullptr);
      // Out of memory becomes 8, otherwise a nonzero errno is passed on; when errno stayed 0 the
      // code is ENOENT.
      lastError_ = outOfMemory ? 8u : (errno != 0 ? static_cast<unsigned>(errno) : ENOENT);
    }
    return handle;
  }

  void* Lookup(void* handle, const char16_t* name) override {
    if (handle == nullptr || name == nullptr) return nullptr;
    std::string narrow = Utf16ToUtf8(name);
    // A built-in handle points to a table record, which dlsym cannot interpret, so the record's
    // own lookup answers.
    if (IsBuiltIn(handle)) return static_cast<BuiltInLibrary*>(handle)->lookup(narrow.c_str());
    return dlsym(handle, narrow.c_str());
  }

  void Free(void* handle) override {
    // Built-in records are static and hold no loader count, so freeing one does nothing.
    if (handle != nullptr && !IsBuiltIn(handle)) dlclose(handle);
  }

  size_t FileName(void* handle, char16_t* destination, size_t capacity) override {
    if (handle == nullptr || capacity == 0 || IsBuiltIn(handle)) return 0;
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr ||
        map->l_name[0] == '\0') {
      return 0;
    }
    std::u16string name = Utf8ToUtf16(map->l_name);
    size_t length = name.size() < capacity ? name.size() : capacity - 1;
    std::memcpy(destination, name.data(), length * sizeof(char16_t));
    destination[length] = 0;
    return length;
  }

  void* HandleOf(const void* address) override {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return nullptr;
    // RTLD_NOLOAD loads nothing: it yields a handle only if the library is already resident, but
    // still raises its count.
    void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    // The library stays loaded while its code runs: drop the extra count.
    if (handle != nullptr) dlclose(handle);
    return handle;
  }

  unsigned LastError() override { return lastError_; }

 private:
  unsigned lastError_ = 0;
};

}  // namespace

template <>
DynamicLibrary& Seam<DynamicLibrary>::Default() {
  static PosixDynamicLibrary instance;
  return instance;
}

}  // namespace kivo::platform

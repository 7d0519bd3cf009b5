// DynamicLibrary: dlopen/dlsym/dlclose, with the built-in libraries first.
#include "Platform/DynamicLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "Platform/BuiltInLibraries.h"
#include "Platform/Files.h"
#include "Platform/LibraryImage.h"
#include "Platform/TextConversion.h"

namespace kivo::platform {
namespace {

constexpr unsigned kOutOfMemory = 8;

// The loader keeps the name it was given; an absolute one stays valid when
// the working directory changes, so the file name of a handle can be stored.
// A name without '/' is searched for by the loader and left alone.
std::string AbsoluteIfRelative(const std::string& path) {
  return path.find('/') == std::string::npos ? path : AbsolutePath(path);
}

// The device's codes: 8 is out of memory. errno values that the device
// would read as out of memory (ENOEXEC is 8, EFAULT 14) become ELIBBAD.
unsigned LoadFailureCode(int error, const char* message, const std::string& file) {
  if (error == ENOMEM) return kOutOfMemory;
  if (message != nullptr) {
    // The message starts with the file's name, which may contain anything.
    const char* reason = message;
    if (std::strncmp(reason, file.c_str(), file.size()) == 0) reason += file.size();
    if (std::strstr(reason, std::strerror(ENOMEM)) != nullptr) return kOutOfMemory;
  }
  if (error == 0 || error == 8 || error == 14) return ELIBBAD;
  return static_cast<unsigned>(error);
}

class PosixDynamicLibrary final : public DynamicLibrary {
 public:
  void* Load(const char16_t* path) override {
    if (path == nullptr) {
      lastError_ = EINVAL;
      return nullptr;
    }
    if (const BuiltInLibrary* builtIn = FindBuiltInLibrary(path)) {
      return const_cast<BuiltInLibrary*>(builtIn);
    }
    std::string file = AbsoluteIfRelative(Utf16ToUtf8(path));
    if (file.find('/') != std::string::npos && !IsWholeLibraryImage(file)) {
      lastError_ = ELIBBAD;
      lastMessage_ = file + ": not a whole ELF library of this machine's class";
      return nullptr;
    }
    errno = 0;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* message = dlerror();
      lastError_ = LoadFailureCode(errno, message, file);
      lastMessage_ = message != nullptr ? message : file + ": the loader gave no reason";
    }
    return handle;
  }

  void* Lookup(void* handle, const char16_t* name) override {
    if (handle == nullptr || name == nullptr) return nullptr;
    std::string narrow = Utf16ToUtf8(name);
    if (IsBuiltInLibrary(handle))
      return static_cast<BuiltInLibrary*>(handle)->lookup(narrow.c_str());
    return dlsym(handle, narrow.c_str());
  }

  void Free(void* handle) override {
    if (handle != nullptr && !IsBuiltInLibrary(handle)) dlclose(handle);
  }

  size_t FileName(void* handle, char16_t* destination, size_t capacity) override {
    if (handle == nullptr || capacity == 0 || IsBuiltInLibrary(handle)) return 0;
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr ||
        map->l_name[0] == '\0') {
      return 0;
    }
    std::u16string name = Utf8ToUtf16(map->l_name);
    // A cut path would name another file: report none instead.
    if (name.size() >= capacity) return 0;
    name.copy(destination, name.size());
    destination[name.size()] = 0;
    return name.size();
  }

  void* HandleOf(const void* address) override {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return nullptr;
    void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    // The library stays loaded while its code runs: drop the extra count.
    if (handle != nullptr) dlclose(handle);
    return handle;
  }

  unsigned LastError() override { return lastError_; }
  [[nodiscard]] const std::string& LastMessage() const { return lastMessage_; }

 private:
  unsigned lastError_ = 0;
  std::string lastMessage_;
};

PosixDynamicLibrary& TheLoader() {
  static PosixDynamicLibrary instance;
  return instance;
}

}  // namespace

template <>
DynamicLibrary& Seam<DynamicLibrary>::Default() {
  return TheLoader();
}

std::string LastLoadFailureText() { return TheLoader().LastMessage(); }

}  // namespace kivo::platform

// DynamicLibrary: LoadLibraryW/GetProcAddress/FreeLibrary, with the built-in libraries first.
#include "Platform/DynamicLibrary.h"

#include <windows.h>

#include <string>

#include "Platform/BuiltInLibraries.h"
#include "Platform/Files.h"
#include "Platform/SystemMessage.h"
#include "Platform/TextConversion.h"
#include "Platform/Win32/WideText.h"

namespace kivo::platform {
namespace {

constexpr unsigned kOutOfMemory = 8;

class Win32DynamicLibrary final : public DynamicLibrary {
 public:
  void* Load(const char16_t* path) override {
    if (path == nullptr) {
      lastError_ = ERROR_INVALID_PARAMETER;
      return nullptr;
    }
    if (const BuiltInLibrary* builtIn = FindBuiltInLibrary(path)) {
      return const_cast<BuiltInLibrary*>(builtIn);
    }
    // A name with a folder in it is taken from the working directory, and
    // its own folder is searched for what it needs; a bare name is the
    // system's search. The full name stays valid when the directory changes.
    std::u16string name(path);
    bool inFolder = name.find_first_of(u"/\\") != std::u16string::npos;
    if (inFolder) name = Utf8ToUtf16(AbsolutePath(Utf16ToUtf8(name)));
    // No dialog for a library that cannot be loaded: the caller reports it.
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE handle =
        LoadLibraryExW(AsWide(name.c_str()), nullptr, inFolder ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
    DWORD error = GetLastError();
    SetErrorMode(previous);
    if (handle == nullptr) {
      lastError_ = error == ERROR_NOT_ENOUGH_MEMORY ? kOutOfMemory : error;
      lastMessage_ = Utf16ToUtf8(path) + ": " + SystemMessage(error);
    }
    return handle;
  }

  void* Lookup(void* handle, const char16_t* name) override {
    if (handle == nullptr || name == nullptr) return nullptr;
    std::string narrow = Utf16ToUtf8(name);
    if (IsBuiltInLibrary(handle))
      return static_cast<BuiltInLibrary*>(handle)->lookup(narrow.c_str());
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), narrow.c_str()));
  }

  void Free(void* handle) override {
    if (handle != nullptr && !IsBuiltInLibrary(handle)) FreeLibrary(static_cast<HMODULE>(handle));
  }

  size_t FileName(void* handle, char16_t* destination, size_t capacity) override {
    if (handle == nullptr || capacity == 0 || IsBuiltInLibrary(handle)) return 0;
    DWORD size = capacity > MAXDWORD ? MAXDWORD : static_cast<DWORD>(capacity);
    DWORD length = GetModuleFileNameW(static_cast<HMODULE>(handle), AsWide(destination), size);
    // A cut path would name another file: report none instead.
    if (length == 0 || length >= size) {
      destination[0] = 0;
      return 0;
    }
    return length;
  }

  void* HandleOf(const void* address) override {
    HMODULE handle = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCWSTR>(address), &handle)) {
      return nullptr;
    }
    return handle;
  }

  unsigned LastError() override { return lastError_; }

  [[nodiscard]] const std::string& LastMessage() const { return lastMessage_; }

 private:
  unsigned lastError_ = 0;
  std::string lastMessage_;
};

Win32DynamicLibrary& TheLoader() {
  static Win32DynamicLibrary instance;
  return instance;
}

}  // namespace

std::string LastLoadFailureText() { return TheLoader().LastMessage(); }

template <>
DynamicLibrary& Seam<DynamicLibrary>::Default() {
  return TheLoader();
}

}  // namespace kivo::platform

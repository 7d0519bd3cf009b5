// NativeLibrary: the system's own loader, as an application calls it.
#pragma once

#include <string>

#ifdef _WIN32
// windows.h would define GUID, HRESULT and IUnknown a second time: the
// loader functions, as kernel32 exports them.
extern "C" {
__declspec(dllimport) void* __stdcall LoadLibraryA(const char* path);
__declspec(dllimport) void* __stdcall GetModuleHandleA(const char* path);
__declspec(dllimport) void* __stdcall GetProcAddress(void* library, const char* name);
__declspec(dllimport) int __stdcall FreeLibrary(void* library);
__declspec(dllimport) unsigned long __stdcall GetLastError();
}
#else
#include <dlfcn.h>
#endif

namespace kivo::test {

// dlopen (immediate binding, local symbols) or LoadLibraryA; null on failure.
inline void* OpenLibrary(const char* path) {
#ifdef _WIN32
  return LoadLibraryA(path);
#else
  return dlopen(path, RTLD_NOW | RTLD_LOCAL);
#endif
}

inline void* FindExport(void* library, const char* name) {
#ifdef _WIN32
  return GetProcAddress(library, name);
#else
  return dlsym(library, name);
#endif
}

inline void CloseLibrary(void* library) {
#ifdef _WIN32
  FreeLibrary(library);
#else
  dlclose(library);
#endif
}

// Why the last OpenLibrary failed.
inline std::string LibraryError() {
#ifdef _WIN32
  return "error " + std::to_string(GetLastError());
#else
  const char* message = dlerror();
  return message != nullptr ? message : "";
#endif
}

// Whether the process has the library loaded, by anyone.
inline bool IsLibraryLoaded(const char* path) {
#ifdef _WIN32
  return GetModuleHandleA(path) != nullptr;
#else
  void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
#endif
}

}  // namespace kivo::test

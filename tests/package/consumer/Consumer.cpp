// consumer MODULE.dll: uses an installed Kivo: the host, a string, and a module
// built with the installed kivo_add_module, loaded and asked for its class.
#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <cstdio>

#include "kivo/Exports.h"
#include "kivo/GuidText.h"
#include "kivo/StringConvert.h"
// Ref's former header name, as code written for earlier releases includes it.
#include "kivo/ComPtr.h"

namespace {

#ifdef _WIN32
// windows.h would define GUID, HRESULT and IUnknown a second time: the
// loader functions, as kernel32 exports them.
extern "C" __declspec(dllimport) void* __stdcall LoadLibraryA(const char* path);
extern "C" __declspec(dllimport) void* __stdcall GetProcAddress(void* library, const char* name);
extern "C" __declspec(dllimport) int __stdcall FreeLibrary(void* library);

void* OpenLibrary(const char* path) { return LoadLibraryA(path); }
void* FindSymbol(void* library, const char* name) { return GetProcAddress(library, name); }
void CloseLibrary(void* library) { FreeLibrary(library); }
#else
void* OpenLibrary(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
void* FindSymbol(void* library, const char* name) { return dlsym(library, name); }
void CloseLibrary(void* library) { dlclose(library); }
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  kivo::Ref<IHost> host;
  if (FAILED(GetHost(host.Put()))) return 3;
  uint32_t major = 0, minor = 0, build = 0;
  if (FAILED(host->GetVersion(&major, &minor, &build, nullptr))) return 4;
  kivo::Ref<IString> text;
  if (FAILED(kivo::NewStringFromUtf8(host.Get(), "installed", &text))) return 5;

  void* library = OpenLibrary(argv[1]);
  if (library == nullptr) return 6;
  auto entry = reinterpret_cast<CreateModuleFunction>(FindSymbol(library, "_CreateModule"));
  kivo::Ref<IModule> module;
  if (entry == nullptr || FAILED(entry(host.Get(), &IID_IModule, module.PutVoid()))) return 7;
  kivo::Ref<IUnknown> probe;
  if (FAILED(module->CreateInstance(kivo::Guid("{3D5C9F4E-8A51-4B0E-9C2D-6F1E7A3B5D90}"), nullptr,
                                    IID_IUnknown, probe.PutVoid()))) {
    return 8;
  }
  probe.Reset();
  module.Reset();
  CloseLibrary(library);

  std::printf("Kivo %u.%u.%u %s\n", major, minor, build, kivo::ToUtf8(text.Get()).c_str());
  return 0;
}

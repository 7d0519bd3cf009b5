// example-app: an application that registers the example modules it is given
// and creates an object of each example class by CLSID through the host.
//
//   example-app [MODULE.dll...]
//
// Without arguments it relies on the registrations already in the registry
// ($KIVO_REGISTRY), e.g. from `kivo scan`.
#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <cstdio>

#include "adder/Adder.h"
#include "counter/Counter.h"
#include "greeter/Greeter.h"
#include "kivo/Exports.h"
#include "kivo/Ref.h"
#include "kivo/StringConvert.h"

namespace {

bool Check(const char* what, HRESULT result) {
  if (SUCCEEDED(result)) return true;
  std::fprintf(stderr, "example-app: %s failed (0x%08X)\n", what, static_cast<unsigned>(result));
  return false;
}

// A module registers itself and its classes when handed its own library.
#ifdef _WIN32
// windows.h would define GUID, HRESULT and IUnknown a second time: the
// three loader functions, as kernel32 exports them.
extern "C" __declspec(dllimport) void* __stdcall LoadLibraryA(const char* path);
extern "C" __declspec(dllimport) int __stdcall FreeLibrary(void* library);
extern "C" __declspec(dllimport) unsigned long __stdcall GetLastError();

bool RegisterModuleFile(const char* path) {
  void* library = LoadLibraryA(path);
  if (library == nullptr) {
    std::fprintf(stderr, "example-app: cannot load %s: error %lu\n", path, GetLastError());
    return false;
  }
  const bool registered = Check(path, ModuleRegisterMe(library, 1));
  FreeLibrary(library);
  return registered;
}
#else
bool RegisterModuleFile(const char* path) {
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "example-app: cannot load %s: %s\n", path, dlerror());
    return false;
  }
  const bool registered = Check(path, ModuleRegisterMe(library, 1));
  dlclose(library);
  return registered;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (!RegisterModuleFile(argv[i])) return 1;
  }

  kivo::Ref<IHost> host;
  if (!Check("GetHost", GetHost(host.Put()))) return 1;
  bool ok = true;

  kivo::Ref<IGreeter> greeter;
  kivo::Ref<IString> greeting;
  if (Check("creating the English greeter",
            kivo::CreateInstance(host.Get(), CLSID_EnglishGreeter, &greeter)) &&
      Check("Greet", greeter->Greet(u"world", greeting.Put()))) {
    std::printf("%s\n", kivo::ToUtf8(greeting.Get()).c_str());
  } else {
    ok = false;
  }

  // The counter module hands out a class object of its own.
  kivo::Ref<IClassFactory> factory;
  kivo::Ref<ICounter> counter;
  uint32_t ticket = 0;
  if (Check("getting the counter's class object",
            host->GetClassObject(CLSID_TicketCounter, IID_IClassFactory, factory.PutVoid())) &&
      Check("creating a counter",
            factory->CreateInstance(nullptr, IID_ICounter, counter.PutVoid())) &&
      Check("Next", counter->Next(&ticket)) && Check("Next", counter->Next(&ticket))) {
    std::printf("second ticket: %u\n", ticket);
  } else {
    ok = false;
  }

  kivo::Ref<IAdder> adder;
  int32_t sum = 0;
  if (Check("creating the adder", kivo::CreateInstance(host.Get(), CLSID_Adder, &adder)) &&
      Check("Add", adder->Add(40, 2, &sum))) {
    std::printf("40 + 2 = %d\n", sum);
  } else {
    ok = false;
  }

  // Idle modules go when asked: each marked itself unused when its last
  // object was released, and the host's end does not unload them.
  greeter.Reset();
  factory.Reset();
  counter.Reset();
  adder.Reset();
  host->FreeUnusedModules();
  return ok ? 0 : 1;
}

// CreateInstance by CLSID, cached and uncached, against a plain new and one virtual call.
#include <benchmark/benchmark.h>

#include "HostAccess.h"
#include "ModuleTestSupport.h"
#include "Platform/DynamicLibrary.h"
#include "TestEnvironment.h"
#include "TestModules.h"
#include "exports/HostAcquisition.h"
#include "host/ClassCache.h"

namespace kivo::test {
namespace {

// A host with one module registered and loaded, on a registry of its own.
class LoadedModule {
 public:
  LoadedModule(const char* path, const GUID& clsid) : clsid(clsid) {
    AcquireHost(&host);
    library_ = Libraries().Load(U16(path).c_str());
    host->RegisterLibrary(library_, 1);
    ITestObject* object = Create();
    if (object != nullptr) object->Release();
  }
  ~LoadedModule() {
    host->Release();
    Libraries().Free(library_);
  }

  [[nodiscard]] ITestObject* Create() const {
    ITestObject* object = nullptr;
    host->CreateInstance(clsid, nullptr, IID_ITestObject, reinterpret_cast<void**>(&object));
    return object;
  }

  CHost* host = nullptr;
  const GUID& clsid;

 private:
  static platform::DynamicLibrary& Libraries() {
    return platform::Seam<platform::DynamicLibrary>::Get();
  }

  TempRegistry registry_;
  void* library_ = nullptr;
};

void UseAndRelease(ITestObject* object, benchmark::State& state) {
  if (object == nullptr) {
    state.SkipWithError("CreateInstance failed");
    return;
  }
  benchmark::DoNotOptimize(object->Identify());
  object->Release();
}

// The host's own cost: a module whose objects are a plain new.
void BM_CreateInstanceCached(benchmark::State& state) {
  LoadedModule lean(KIVO_BENCH_MODULE_LEAN, kLeanClass);
  for (auto _ : state) UseAndRelease(lean.Create(), state);
}
BENCHMARK(BM_CreateInstanceCached);

// The same through a module built on the module base, whose objects hold
// the module and the host and tell the host when the last one goes.
void BM_CreateInstanceCachedModuleBase(benchmark::State& state) {
  LoadedModule pair(KIVO_TEST_MODULE_PAIR, kAlphaClass);
  for (auto _ : state) UseAndRelease(pair.Create(), state);
}
BENCHMARK(BM_CreateInstanceCachedModuleBase);

// That module's own share: its CreateInstance called without the host.
void BM_ModuleBaseCreateInstanceAlone(benchmark::State& state) {
  LoadedModule pair(KIVO_TEST_MODULE_PAIR, kAlphaClass);
  IModule* module = HostAccess::Modules(*pair.host).CachedModule(kAlphaClass);
  for (auto _ : state) {
    ITestObject* object = nullptr;
    module->CreateInstance(kAlphaClass, nullptr, IID_ITestObject,
                           reinterpret_cast<void**>(&object));
    UseAndRelease(object, state);
  }
}
BENCHMARK(BM_ModuleBaseCreateInstanceAlone);

// Each round forgets the class first: the registry names the module, which
// is found among the loaded ones.
void BM_CreateInstanceUncached(benchmark::State& state) {
  LoadedModule lean(KIVO_BENCH_MODULE_LEAN, kLeanClass);
  for (auto _ : state) {
    HostAccess::Modules(*lean.host).ForgetClass(kLeanClass);
    UseAndRelease(lean.Create(), state);
  }
}
BENCHMARK(BM_CreateInstanceUncached);

// The floor: what an object costs without a host in between.
struct Plain {
  virtual uint32_t Identify() { return kLeanIdentity; }
  virtual ~Plain() = default;
};

void BM_PlainNewAndVirtualCall(benchmark::State& state) {
  for (auto _ : state) {
    Plain* object = new Plain;
    benchmark::DoNotOptimize(object);
    benchmark::DoNotOptimize(object->Identify());
    delete object;
  }
}
BENCHMARK(BM_PlainNewAndVirtualCall);

}  // namespace
}  // namespace kivo::test

// Slots whose work allocates from the C++ runtime: out of memory is their result, never a throw.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>

#include "FailingHeap.h"
#include "RegistrationFixture.h"
#include "registry/CollectedEntries.h"

namespace {

// How many more allocations through operator new may succeed; below zero,
// any number. Once it has run out, every allocation fails.
std::atomic<long> gAllowed{-1};
std::atomic<bool> gRefused{false};

}  // namespace

void* operator new(std::size_t size) {
  if (long allowed = gAllowed.load(); allowed >= 0) {
    if (allowed == 0) {
      gRefused = true;
      throw std::bad_alloc();
    }
    gAllowed = allowed - 1;
  }
  if (void* block = std::malloc(size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
// The replacement pair: the compiler cannot tell it from a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace kivo::test {
namespace {

// Runs `call` with allocations failing after the first 0, 1, 2, ... until
// a run needs no more than it was allowed. No run may throw; returns how
// many runs answered E_OUTOFMEMORY.
template <class Call>
int RunOutOfMemoryAtEachAllocation(const Call& call) {
  int outOfMemory = 0;
  for (long allowed = 0; allowed < 100000; ++allowed) {
    gRefused = false;
    gAllowed = allowed;
    HRESULT result = call();
    gAllowed = -1;
    if (!gRefused) return outOfMemory;
    if (result == E_OUTOFMEMORY) ++outOfMemory;
  }
  ADD_FAILURE() << "the call never ran to its end";
  return outOfMemory;
}

using OutOfMemory = RegistrationFixture;

TEST_F(OutOfMemory, RegistrationSlotsAnswerIt) {
  BeginPass(1, library);
  EXPECT_GT(RunOutOfMemoryAtEachAllocation(
                [&] { return host->RegisterModule(0, &kModuleA, 1, u"Module"); }),
            0);
  EXPECT_GT(
      RunOutOfMemoryAtEachAllocation([&] { return host->RegisterClass(0, &kClass, 1, u"Class"); }),
      0);
}

// A scan's registrations are collected in memory first, on the heap
// service: a refusal there is the slot's result, leaves the collection as
// it was, and marks it incomplete.
TEST_F(OutOfMemory, TheScansCollectionAnswersIt) {
  BeginPass(1, library);
  CollectedEntries collected;
  ScopedCollection collecting(collected);
  ASSERT_EQ(host->RegisterModule(0, &kModuleA, 1, u"Module"), S_OK);
  ScopedFailingHeap failing;
  HRESULT result = E_OUTOFMEMORY;
  int refusals = 0;
  for (int grants = 0; result == E_OUTOFMEMORY && grants < 32; ++grants) {
    failing.heap.grants = grants;
    result = host->RegisterClass(0, &kClass, 1, u"Class");
    failing.heap.GrantAll();
    if (result != E_OUTOFMEMORY) break;
    ++refusals;
    EXPECT_EQ(collected.Version(kClassesKey, kClass), nullptr) << grants;
    EXPECT_EQ(failing.heap.live, 0) << grants;
    EXPECT_FALSE(collected.Complete());
  }
  EXPECT_EQ(result, S_OK);
  EXPECT_GT(refusals, 0);
  ASSERT_NE(collected.Version(kClassesKey, kClass), nullptr);
  EXPECT_EQ(*collected.Version(kClassesKey, kClass), 1u);
}

TEST_F(OutOfMemory, LoadingAndScanningAnswerIt) {
  BeginPass(1, library);
  ASSERT_EQ(host->RegisterModule(0, &kModuleA, 1, u"Module"), S_OK);
  EXPECT_GT(RunOutOfMemoryAtEachAllocation([&] {
              IModule* module = nullptr;
              return host->LoadModule(&kModuleA, &module);
            }),
            0);
  TempDirectory modules;
  { std::ofstream(modules / "one.dll") << "not a module"; }
  ASSERT_EQ(WriteStringValue(platform::HKEY_LOCAL_MACHINE, {kZentrovaKey, kRootDirValue},
                             modules.path().u16string().c_str()),
            S_OK);
  EXPECT_GT(RunOutOfMemoryAtEachAllocation([&] { return host->Rescan(); }), 0);
}

// The memory figures and alerts are what a program turns to when memory
// has run out: they answer without any.
TEST_F(OutOfMemory, MemoryFiguresAndAlertsNeedNone) {
  TempDirectory logs;
  ScopedEnvironment alerts("KIVO_ALERT_LOG", (logs / "alerts.log").string());
  uint32_t figures[4] = {};
  gAllowed = 0;
  HRESULT results[] = {host->GetTotalMemory(&figures[0]), host->GetFreeMemory(&figures[1]),
                       host->GetTotalMemory2(&figures[2]), host->GetFreeMemory2(&figures[3])};
  host->Alert(u"out of memory", 1, 0);
  gAllowed = -1;
  for (HRESULT result : results) EXPECT_EQ(result, S_OK);
  EXPECT_GT(figures[0], 0u);
}

}  // namespace
}  // namespace kivo::test

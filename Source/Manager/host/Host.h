// CHostBase and CHost: the host object behind IHost, its slots in order over its parts.
#pragma once

#include <atomic>
#include <cstdint>

#include "Platform/Heap.h"
#include "diag/DebugChannel.h"
#include "host/Alerts.h"
#include "host/BlockMemory.h"
#include "host/ClassDeclarations.h"
#include "host/DeviceClock.h"
#include "host/ErrorRecord.h"
#include "host/MemoryFigures.h"
#include "host/ModuleTable.h"
#include "kivo/HResult.h"
#include "kivo/IHost.h"
#include "registry/RegistrationPass.h"
#include "strings/StringOwner.h"

namespace kivo {

// The platform-neutral half of the host. Slots 39 to 44 are the hooks
// through which neutral code loads modules, looks up registrations and
// shows alerts.
class CHostBase : public IHost, public StringOwner, public platform::HeapAllocated {
 public:
  HRESULT QueryInterface(const GUID& iid, void** out) override;  // 0
  uint32_t AddRef() override;                                    // 1
  HRESULT CreateInstance(const GUID& clsid, IUnknown* outer, const GUID& iid,
                         void** out) override;                                      // 3
  HRESULT GetClassObject(const GUID& clsid, const GUID& iid, void** out) override;  // 4
  uint32_t FreeUnusedModules() override { return modules.FreeUnused(*this); }       // 5
  // A module is listed at most once; S_FALSE whatever happens.
  HRESULT MarkModuleUnused(IModule* module) override {  // 6
    if (module != nullptr) modules.MarkUnused(module);
    return S_FALSE;
  }
  // 9
  HRESULT DeclareClass(uint32_t data1, const char16_t* name, const GUID* clsid,
                       uint32_t data2) override {
    return classDeclarations.DeclareNamed(*this, data1, name, clsid, data2);
  }
  HRESULT CreateNarrowString(const char* text, IString** out) override;    // 10
  HRESULT CreateWideString(const char16_t* text, IString** out) override;  // 11
  // 12
  void AlertAndBreak(uint32_t, uint32_t, uint32_t, const char* text) override { Alert(text, 0, 1); }
  // 15
  HRESULT SetError(IString* text1, uint32_t code, IString* text2, IUnknown* object) override {
    return errorRecord.Set(text1, code, text2, object);
  }
  HRESULT ClearError() override { return errorRecord.Clear(); }  // 16
  // 17
  HRESULT GetError(IString** text1, uint32_t* code, IString** text2, IUnknown** object) override {
    return errorRecord.Get(text1, code, text2, object);
  }
  HRESULT CreateDate(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute,
                     uint32_t second, uint32_t millisecond,
                     IDate** out) override;              // 29
  HRESULT CreateCurrentDate(IDate** out) override;       // 30
  uint32_t GetTicks() override { return ClockTicks(); }  // 32
  HRESULT GetVersion(uint32_t* major, uint32_t* minor, uint32_t* build,
                     IString** text) override;  // 38

  // S_FALSE asks CreateInstance to retry once.
  virtual HRESULT HandleMissingClass(HRESULT failure, const GUID* clsid, IUnknown* outer,
                                     const GUID* iid, void** out) = 0;     // 39
  virtual HRESULT FindClassModule(const GUID* clsid, GUID* moduleId) = 0;  // 40
  virtual HRESULT LoadModule(const GUID* moduleId, IModule** out) = 0;     // 41
  virtual HRESULT UnloadModule(IModule* module) = 0;                       // 42
  virtual HRESULT Reserved43(uint32_t unused1, uint32_t unused2) = 0;      // 43
  // text is 16-bit when isWide is nonzero, else 8-bit.
  virtual void Alert(const void* text, int8_t isWide, int8_t breakAfter) = 0;  // 44

  // Class resolution (host/ClassResolution.cpp).
  HRESULT ResolveModule(const GUID& clsid, IModule** module);
  HRESULT GetModuleById(const GUID& moduleId, IModule** module);
  // Missing-class report (host/MissingClassReport.cpp).
  void ReportMissingClass(const GUID& clsid);

  // Whether the last GetClassObject went to the platform's COM library: its
  // one round trip is guarded (see GetClassObject).
  [[nodiscard]] bool PlatformLookupGuarded() const { return platformLookupGuard != 0; }

 protected:
  CHostBase();
  ~CHostBase();

  // The parts; each keeps its state behind its own interface. Tests reach
  // them through HostAccess (tests/support/HostAccess.h) alone.
  ErrorRecord errorRecord;
  ClassDeclarations classDeclarations;
  ModuleTable modules;

  std::atomic<uint32_t> refCount{0};

 private:
  friend class HostAccess;

  int8_t platformLookupGuard = 0;
};

// The host the library instantiates: the platform-dependent slots.
class CHost final : public CHostBase {
 public:
  // Builds the host and publishes it in the process-named memory block. A
  // host that cannot publish itself works unpublished.
  CHost();

  uint32_t Release() override;  // 2
  HRESULT RegisterModule(uint32_t unused, const GUID* moduleId, uint32_t version,
                         const char16_t* name) override;  // 7
  HRESULT RegisterClass(uint32_t unused, const GUID* clsid, uint32_t version,
                        const char16_t* name) override;                         // 8
  void TraceString(IString* text) override { debugChannel.TraceString(text); }  // 13
  void TraceText(const char* text) override { debugChannel.TraceText(text); }   // 14
  // 18
  HRESULT Alloc(void** block, uint32_t size) override {
    return BlockMemory::Allocate(block, size, *this);
  }
  // 19
  HRESULT Realloc(void** block, uint32_t size) override { return BlockMemory::Resize(block, size); }
  // 20
  HRESULT MemMove(void* destination, const void* source, uint32_t count) override {
    return BlockMemory::Move(destination, source, count);
  }
  // 21
  HRESULT MemFill(void* destination, const uint8_t* fill, uint32_t count) override {
    return BlockMemory::Fill(destination, fill, count);
  }
  HRESULT Free(void** block) override { return BlockMemory::Free(block); }  // 22
  // 23
  HRESULT HandleAlloc(void** handle, uint32_t size) override {
    return BlockMemory::Allocate(handle, size, *this);
  }
  // 24
  HRESULT HandleRealloc(void** handle, uint32_t size) override {
    return BlockMemory::Resize(handle, size);
  }
  // 25
  HRESULT HandleWrite(void* destination, uint32_t offset, const void* source,
                      uint32_t count) override {
    return BlockMemory::Write(destination, offset, source, count);
  }
  // 26
  HRESULT HandleLock(void* handle, void** pointer) override {
    return BlockMemory::Lock(handle, pointer);
  }
  HRESULT HandleUnlock(void*) override { return S_OK; }                             // 27
  HRESULT HandleFree(void** handle) override { return BlockMemory::Free(handle); }  // 28
  HRESULT SetDeviceTime(IDate* date) override { return SetClockFromDate(date); }    // 31
  // 33: reserved, answers 0.
  HRESULT Reserved33(uint32_t, uint32_t* out) override {
    if (out == nullptr) return E_POINTER;
    *out = 0;
    return S_OK;
  }
  HRESULT GetTotalMemory(uint32_t* bytes) override { return ReadTotalMemory(bytes); }  // 34
  HRESULT GetFreeMemory(uint32_t* bytes) override { return ReadFreeMemory(bytes); }    // 35
  // The second pair reports the same figures as the first.
  HRESULT GetTotalMemory2(uint32_t* bytes) override { return ReadTotalMemory(bytes); }  // 36
  HRESULT GetFreeMemory2(uint32_t* bytes) override { return ReadFreeMemory(bytes); }    // 37

  HRESULT HandleMissingClass(HRESULT failure, const GUID* clsid, IUnknown* outer, const GUID* iid,
                             void** out) override;                      // 39
  HRESULT FindClassModule(const GUID* clsid, GUID* moduleId) override;  // 40
  // 41: always a fresh load; class resolution asks only for modules not loaded.
  HRESULT LoadModule(const GUID* moduleId, IModule** out) override {
    return modules.Load(*moduleId, *this, out);
  }
  // 42
  HRESULT UnloadModule(IModule* module) override {
    modules.Unload(module);
    return S_OK;
  }
  HRESULT Reserved43(uint32_t, uint32_t) override { return S_OK; }  // 43
  // 44
  void Alert(const void* text, int8_t isWide, int8_t breakAfter) override {
    ShowAlert(text, isWide, breakAfter);
  }
  virtual HRESULT Rescan();  // 45

  // A registration pass of a loaded library (host/RegistrationSlots.cpp).
  HRESULT RegisterLibrary(void* library, int8_t mode);

  // Whether this host has rescanned the module directories (at most once
  // for missing classes).
  [[nodiscard]] bool Rescanned() const { return rescanned != 0; }

 private:
  friend class HostAccess;

  DebugChannel debugChannel;
  RegistrationPass registration;
  int8_t rescanned = 0;

  ~CHost();
  // The release that may be the last, under the acquisition lock.
  uint32_t ReleaseLocked();
  void DestroyHost();
};

}  // namespace kivo

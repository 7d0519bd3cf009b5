// IHost: the one object per process through which every service is reached.
#pragma once

#include <stdint.h>

#include "kivo/IUnknown.h"

struct IDate;
struct IModule;
struct IString;

struct IHost : IUnknown {
  virtual HRESULT CreateInstance(const GUID& clsid, IUnknown* outer, const GUID& iid,
                                 void** out) = 0;                                      // 3
  virtual HRESULT GetClassObject(const GUID& clsid, const GUID& iid, void** out) = 0;  // 4
  // Returns the number of loaded modules, not an HRESULT.
  virtual uint32_t FreeUnusedModules() = 0;  // 5
  // Returns S_FALSE.
  virtual HRESULT MarkModuleUnused(IModule* module) = 0;  // 6
  virtual HRESULT RegisterModule(uint32_t unused, const GUID* moduleId, uint32_t version,
                                 const char16_t* name) = 0;  // 7
  virtual HRESULT RegisterClass(uint32_t unused, const GUID* clsid, uint32_t version,
                                const char16_t* name) = 0;  // 8
  virtual HRESULT DeclareClass(uint32_t data1, const char16_t* name, const GUID* clsid,
                               uint32_t data2) = 0;                           // 9
  virtual HRESULT CreateNarrowString(const char* text, IString** out) = 0;    // 10
  virtual HRESULT CreateWideString(const char16_t* text, IString** out) = 0;  // 11
  virtual void AlertAndBreak(uint32_t unused1, uint32_t unused2, uint32_t unused3,
                             const char* text) = 0;  // 12
  virtual void TraceString(IString* text) = 0;       // 13
  virtual void TraceText(const char* text) = 0;      // 14
  virtual HRESULT SetError(IString* text1, uint32_t code, IString* text2,
                           IUnknown* object) = 0;  // 15
  virtual HRESULT ClearError() = 0;                // 16
  // S_FALSE when no error is recorded.
  virtual HRESULT GetError(IString** text1, uint32_t* code, IString** text2,
                           IUnknown** object) = 0;                                      // 17
  virtual HRESULT Alloc(void** block, uint32_t size) = 0;                               // 18
  virtual HRESULT Realloc(void** block, uint32_t size) = 0;                             // 19
  virtual HRESULT MemMove(void* destination, const void* source, uint32_t count) = 0;   // 20
  virtual HRESULT MemFill(void* destination, const uint8_t* fill, uint32_t count) = 0;  // 21
  virtual HRESULT Free(void** block) = 0;                                               // 22
  // A handle is the address of a heap block, interchangeable with Alloc's.
  virtual HRESULT HandleAlloc(void** handle, uint32_t size) = 0;    // 23
  virtual HRESULT HandleRealloc(void** handle, uint32_t size) = 0;  // 24
  virtual HRESULT HandleWrite(void* destination, uint32_t offset, const void* source,
                              uint32_t count) = 0;               // 25
  virtual HRESULT HandleLock(void* handle, void** pointer) = 0;  // 26
  virtual HRESULT HandleUnlock(void* handle) = 0;                // 27
  virtual HRESULT HandleFree(void** handle) = 0;                 // 28
  virtual HRESULT CreateDate(uint32_t year, uint32_t month, uint32_t day, uint32_t hour,
                             uint32_t minute, uint32_t second, uint32_t millisecond,
                             IDate** out) = 0;         // 29
  virtual HRESULT CreateCurrentDate(IDate** out) = 0;  // 30
  virtual HRESULT SetDeviceTime(IDate* date) = 0;      // 31
  // Milliseconds since the machine started, not an HRESULT.
  virtual uint32_t GetTicks() = 0;                                 // 32
  virtual HRESULT Reserved33(uint32_t unused, uint32_t* out) = 0;  // 33
  virtual HRESULT GetTotalMemory(uint32_t* bytes) = 0;             // 34
  virtual HRESULT GetFreeMemory(uint32_t* bytes) = 0;              // 35
  virtual HRESULT GetTotalMemory2(uint32_t* bytes) = 0;            // 36
  virtual HRESULT GetFreeMemory2(uint32_t* bytes) = 0;             // 37
  virtual HRESULT GetVersion(uint32_t* major, uint32_t* minor, uint32_t* build,
                             IString** text) = 0;  // 38

 protected:
  ~IHost() = default;
};

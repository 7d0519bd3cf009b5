// IHost: the one object per process through which every service is reached.
#pragma once

#include <stdint.h>

#include "kivo/IUnknown.h"

// Declared but not defined here: only pointers to these types occur below, so this header need not
// include theirs. Code that calls methods on a date, module or string has to include the matching
// header itself.
struct IDate;
struct IModule;
struct IString;

#ifdef __cplusplus
struct IHost : IUnknown {
  // The out pointer is untyped, so the compiler cannot check it: the variable behind it must have
  // the interface type that iid names. Pass a null outer unless the new object is to be
  // aggregated; a class that does not support that answers CLASS_E_NOAGGREGATION.
  virtual HRESULT CreateInstance(const GUID& clsid, IUnknown* outer, const GUID& iid,
                                 void** out) = 0;                                      // 3
  virtual HRESULT GetClassObject(const GUID& clsid, const GUID& iid, void** out) = 0;  // 4
  // Returns the number of loaded modules, not an HRESULT.
  virtual uint32_t FreeUnusedModules() = 0;  // 5
  // Returns S_FALSE.
  virtual HRESULT MarkModuleUnused(IModule* module) = 0;  // 6
  // The id goes by pointer here, not by reference as in CreateInstance, so C++ callers write &id.
  // The first argument is unused but still has to be passed.
  virtual HRESULT RegisterModule(uint32_t unused, const GUID* moduleId, uint32_t version,
                                 const char16_t* name) = 0;  // 7
  virtual HRESULT RegisterClass(uint32_t unused, const GUID* clsid, uint32_t version,
                                const char16_t* name) = 0;  // 8
  // Mind the order: name comes before clsid here, while RegisterClass takes clsid first and name
  // last. The two numbers have the same type, so swapping them compiles silently.
  virtual HRESULT DeclareClass(uint32_t data1, const char16_t* name, const GUID* clsid,
                               uint32_t data2) = 0;                           // 9
  // No length is passed, so the text has to end with a zero character. This method takes 8-bit
  // text and CreateWideString 16-bit text; both hand out the same IString interface.
  virtual HRESULT CreateNarrowString(const char* text, IString** out) = 0;    // 10
  virtual HRESULT CreateWideString(const char16_t* text, IString** out) = 0;  // 11
  virtual void AlertAndBreak(uint32_t unused1, uint32_t unused2, uint32_t unused3,
                             const char* text) = 0;  // 12
  virtual void TraceString(IString* text) = 0;       // 13
  virtual void TraceText(const char* text) = 0;      // 14
  // GetError hands out its values in this same order: text1, code, text2, object. A change to one
  // signature has to be made in the other.
  virtual HRESULT SetError(IString* text1, uint32_t code, IString* text2,
                           IUnknown* object) = 0;  // 15
  virtual HRESULT ClearError() = 0;                // 16
  // S_FALSE when no error is recorded.
  virtual HRESULT GetError(IString** text1, uint32_t* code, IString** text2,
                           IUnknown** object) = 0;                                      // 17
  virtual HRESULT Alloc(void** block, uint32_t size) = 0;                               // 18
  // Takes the address of the caller's pointer so that a new address can be stored there if the
  // block moves. Other copies of the old pointer must not be used after the call.
  virtual HRESULT Realloc(void** block, uint32_t size) = 0;                             // 19
  virtual HRESULT MemMove(void* destination, const void* source, uint32_t count) = 0;   // 20
  // The fill is passed by address, not by value, so a literal 0 here is a null pointer and not a
  // zero byte. Put the byte in a variable and pass its address.
  virtual HRESULT MemFill(void* destination, const uint8_t* fill, uint32_t count) = 0;  // 21
  virtual HRESULT Free(void** block) = 0;                                               // 22
  // A handle is the address of a heap block, interchangeable with Alloc's.
  virtual HRESULT HandleAlloc(void** handle, uint32_t size) = 0;    // 23
  virtual HRESULT HandleRealloc(void** handle, uint32_t size) = 0;  // 24
  virtual HRESULT HandleWrite(void* destination, uint32_t offset, const void* source,
                              uint32_t count) = 0;               // 25
  // Takes the handle itself and writes the pointer to the second argument, whereas HandleAlloc,
  // HandleRealloc and HandleFree take the address of the variable that holds the handle.
  virtual HRESULT HandleLock(void* handle, void** pointer) = 0;  // 26
  virtual HRESULT HandleUnlock(void* handle) = 0;                // 27
  virtual HRESULT HandleFree(void** handle) = 0;                 // 28
  // The fields are unsigned and there is no stored date to fall back on, so the "keep" value of
  // IDate's setters has no use here: -1 would arrive as 4294967295. Give each field a real value.
  virtual HRESULT CreateDate(uint32_t year, uint32_t month, uint32_t day, uint32_t hour,
                             uint32_t minute, uint32_t second, uint32_t millisecond,
                             IDate** out) = 0;         // 29
  virtual HRESULT CreateCurrentDate(IDate** out) = 0;  // 30
  virtual HRESULT SetDeviceTime(IDate* date) = 0;      // 31
  // Milliseconds since the machine started, not an HRESULT.
  virtual uint32_t GetTicks() = 0;                                 // 32
  // Holds slot 33. Removing it would move GetTotalMemory from 34 to 33 and shift the slots after
  // it, so callers built against the old order would reach the wrong methods.
  virtual HRESULT Reserved33(uint32_t unused, uint32_t* out) = 0;  // 33
  // The 32-bit result can express at most 4294967295 bytes, one byte less than 4 GiB.
  virtual HRESULT GetTotalMemory(uint32_t* bytes) = 0;             // 34
  virtual HRESULT GetFreeMemory(uint32_t* bytes) = 0;              // 35
  virtual HRESULT GetTotalMemory2(uint32_t* bytes) = 0;            // 36
  virtual HRESULT GetFreeMemory2(uint32_t* bytes) = 0;             // 37
  virtual HRESULT GetVersion(uint32_t* major, uint32_t* minor, uint32_t* build,
                             IString** text) = 0;  // 38

 protected:
  // Not virtual, so it takes no slot after GetVersion; protected, so nobody can delete the host
  // through this interface. Holders give up their reference instead.
  ~IHost() = default;
};
#else
typedef struct IHost {
  // Stands where a C++ object keeps the pointer to its virtual table, which is what lets C code
  // call an object implemented in C++. The host's own data is not visible from here.
  const struct IHostTable* table;
} IHost;
#endif

// The same slots for C.
typedef struct IHostTable {
  // Fills slots 0 to 2. Below, each method gets an explicit self in place of the hidden this, and
  // the C++ GUID references become pointers, which are passed the same way.
  KIVO_UNKNOWN_SLOTS(IHost);
  HRESULT(*CreateInstance)
  (IHost* self, const GUID* clsid, IUnknown* outer, const GUID* iid, void** out);          // 3
  HRESULT (*GetClassObject)(IHost* self, const GUID* clsid, const GUID* iid, void** out);  // 4
  // The result is a count: 0 means that no module is loaded, not S_OK, and testing it with FAILED
  // tells nothing.
  uint32_t (*FreeUnusedModules)(IHost* self);                                              // 5
  // Its S_FALSE is 1 and so passes SUCCEEDED; a caller that compares with S_OK would take the
  // normal answer for a failure.
  HRESULT (*MarkModuleUnused)(IHost* self, struct IModule* module);                        // 6
  HRESULT(*RegisterModule)
  (IHost* self, uint32_t unused, const GUID* moduleId, uint32_t version,
   const char16_t* name);  // 7
  HRESULT(*RegisterClass)
  (IHost* self, uint32_t unused, const GUID* clsid, uint32_t version, const char16_t* name);  // 8
  HRESULT(*DeclareClass)
  (IHost* self, uint32_t data1, const char16_t* name, const GUID* clsid, uint32_t data2);  // 9
  HRESULT (*CreateNarrowString)(IHost* self, const char* text, struct IString** out);      // 10
  HRESULT (*CreateWideString)(IHost* self, const char16_t* text, struct IString** out);    // 11
  void (*AlertAndBreak)(IHost* self, uint32_t unused1, uint32_t unused2, uint32_t unused3,
                        const char* text);                 // 12
  void (*TraceString)(IHost* self, struct IString* text);  // 13
  void (*TraceText)(IHost* self, const char* text);        // 14
  HRESULT(*SetError)
  (IHost* self, struct IString* text1, uint32_t code, struct IString* text2,
   IUnknown* object);                  // 15
  HRESULT (*ClearError)(IHost* self);  // 16
  // S_FALSE also passes SUCCEEDED, so compare with S_OK to learn whether an error was recorded
  // before using the out-values.
  HRESULT(*GetError)
  (IHost* self, struct IString** text1, uint32_t* code, struct IString** text2,
   IUnknown** object);                                                                      // 17
  // The return value tells only success or failure; the block comes back through the pointer. In C
  // a void* converts to void** without a cast, so passing the block instead of its address
  // compiles. Write &block.
  HRESULT (*Alloc)(IHost* self, void** block, uint32_t size);                               // 18
  HRESULT (*Realloc)(IHost* self, void** block, uint32_t size);                             // 19
  HRESULT (*MemMove)(IHost* self, void* destination, const void* source, uint32_t count);   // 20
  HRESULT (*MemFill)(IHost* self, void* destination, const uint8_t* fill, uint32_t count);  // 21
  HRESULT (*Free)(IHost* self, void** block);                                               // 22
  HRESULT (*HandleAlloc)(IHost* self, void** handle, uint32_t size);                        // 23
  HRESULT (*HandleRealloc)(IHost* self, void** handle, uint32_t size);                      // 24
  HRESULT(*HandleWrite)
  (IHost* self, void* destination, uint32_t offset, const void* source, uint32_t count);  // 25
  HRESULT (*HandleLock)(IHost* self, void* handle, void** pointer);                       // 26
  HRESULT (*HandleUnlock)(IHost* self, void* handle);                                     // 27
  HRESULT (*HandleFree)(IHost* self, void** handle);                                      // 28
  HRESULT(*CreateDate)
  (IHost* self, uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute,
   uint32_t second, uint32_t millisecond, struct IDate** out);         // 29
  HRESULT (*CreateCurrentDate)(IHost* self, struct IDate** out);       // 30
  HRESULT (*SetDeviceTime)(IHost* self, struct IDate* date);           // 31
  // A 32-bit millisecond count wraps to 0 after about 49.7 days. Measure spans by unsigned
  // subtraction, which survives one wrap: from 0xFFFFFF00 to 0x00000100 gives 0x200, or 512 ms.
  uint32_t (*GetTicks)(IHost* self);                                   // 32
  HRESULT (*Reserved33)(IHost* self, uint32_t unused, uint32_t* out);  // 33
  HRESULT (*GetTotalMemory)(IHost* self, uint32_t* bytes);             // 34
  HRESULT (*GetFreeMemory)(IHost* self, uint32_t* bytes);              // 35
  HRESULT (*GetTotalMemory2)(IHost* self, uint32_t* bytes);            // 36
  HRESULT (*GetFreeMemory2)(IHost* self, uint32_t* bytes);             // 37
  HRESULT(*GetVersion)
  (IHost* self, uint32_t* major, uint32_t* minor, uint32_t* build, struct IString** text);  // 38
} IHostTable;

#ifndef __cplusplus
// C callers pass &clsid and &iid here, since the table takes pointers. The macro evaluates self
// twice, so an argument such as a function call that returns the host would run twice.
#define IHost_CreateInstance(self, ...) ((self)->table->CreateInstance((self), __VA_ARGS__))
#define IHost_GetClassObject(self, ...) ((self)->table->GetClassObject((self), __VA_ARGS__))
#define IHost_FreeUnusedModules(self) ((self)->table->FreeUnusedModules(self))
#define IHost_MarkModuleUnused(self, ...) ((self)->table->MarkModuleUnused((self), __VA_ARGS__))
#define IHost_RegisterModule(self, ...) ((self)->table->RegisterModule((self), __VA_ARGS__))
#define IHost_RegisterClass(self, ...) ((self)->table->RegisterClass((self), __VA_ARGS__))
#define IHost_DeclareClass(self, ...) ((self)->table->DeclareClass((self), __VA_ARGS__))
#define IHost_CreateNarrowString(self, ...) ((self)->table->CreateNarrowString((self), __VA_ARGS__))
#define IHost_CreateWideString(self, ...) ((self)->table->CreateWideString((self), __VA_ARGS__))
#define IHost_AlertAndBreak(self, ...) ((self)->table->AlertAndBreak((self), __VA_ARGS__))
#define IHost_TraceString(self, ...) ((self)->table->TraceString((self), __VA_ARGS__))
#define IHost_TraceText(self, ...) ((self)->table->TraceText((self), __VA_ARGS__))
#define IHost_SetError(self, ...) ((self)->table->SetError((self), __VA_ARGS__))
#define IHost_ClearError(self) ((self)->table->ClearError(self))
#define IHost_GetError(self, ...) ((self)->table->GetError((self), __VA_ARGS__))
#define IHost_Alloc(self, ...) ((self)->table->Alloc((self), __VA_ARGS__))
#define IHost_Realloc(self, ...) ((self)->table->Realloc((self), __VA_ARGS__))
#define IHost_MemMove(self, ...) ((self)->table->MemMove((self), __VA_ARGS__))
#define IHost_MemFill(self, ...) ((self)->table->MemFill((self), __VA_ARGS__))
#define IHost_Free(self, ...) ((self)->table->Free((self), __VA_ARGS__))
#define IHost_HandleAlloc(self, ...) ((self)->table->HandleAlloc((self), __VA_ARGS__))
#define IHost_HandleRealloc(self, ...) ((self)->table->HandleRealloc((self), __VA_ARGS__))
#define IHost_HandleWrite(self, ...) ((self)->table->HandleWrite((self), __VA_ARGS__))
#define IHost_HandleLock(self, ...) ((self)->table->HandleLock((self), __VA_ARGS__))
#define IHost_HandleUnlock(self, ...) ((self)->table->HandleUnlock((self), __VA_ARGS__))
#define IHost_HandleFree(self, ...) ((self)->table->HandleFree((self), __VA_ARGS__))
#define IHost_CreateDate(self, ...) ((self)->table->CreateDate((self), __VA_ARGS__))
#define IHost_CreateCurrentDate(self, ...) ((self)->table->CreateCurrentDate((self), __VA_ARGS__))
#define IHost_SetDeviceTime(self, ...) ((self)->table->SetDeviceTime((self), __VA_ARGS__))
#define IHost_GetTicks(self) ((self)->table->GetTicks(self))
#define IHost_Reserved33(self, ...) ((self)->table->Reserved33((self), __VA_ARGS__))
#define IHost_GetTotalMemory(self, ...) ((self)->table->GetTotalMemory((self), __VA_ARGS__))
#define IHost_GetFreeMemory(self, ...) ((self)->table->GetFreeMemory((self), __VA_ARGS__))
#define IHost_GetTotalMemory2(self, ...) ((self)->table->GetTotalMemory2((self), __VA_ARGS__))
#define IHost_GetFreeMemory2(self, ...) ((self)->table->GetFreeMemory2((self), __VA_ARGS__))
#define IHost_GetVersion(self, ...) ((self)->table->GetVersion((self), __VA_ARGS__))
#endif

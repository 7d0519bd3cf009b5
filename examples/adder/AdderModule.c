/* AdderModule.dll: a module written in C, showing the raw layout the host
 * relies on. Every interface is a table of function pointers in slot order;
 * an object starts with a pointer to its table; every entry takes the object
 * first. The C++ headers declare the same tables as abstract classes. */
#include <stdlib.h>
#include <string.h>
#include <uchar.h>

#include "Adder.h"
#include "kivo/HResult.h"

/* IID_IUnknown and IID_IModule (kivo/Guids.h declares them for C++). */
static const GUID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const GUID kIidModule = {
    0x1C2B8A33, 0x56F4, 0x49A3, {0x81, 0xD3, 0x48, 0xEE, 0xB5, 0x74, 0x2A, 0xEE}};
static const GUID kModuleId = {
    0x92317821, 0xE581, 0x476D, {0x9F, 0xC0, 0x89, 0x74, 0x2A, 0x2F, 0xDA, 0xA2}};

/* The host's table as far as this module calls it (IHost slots 0 to 9). */
typedef struct Host Host;
typedef struct HostTable {
  void* QueryInterface;                                  /* 0 */
  uint32_t (*AddRef)(Host* self);                        /* 1 */
  uint32_t (*Release)(Host* self);                       /* 2 */
  void* CreateInstance;                                  /* 3 */
  void* GetClassObject;                                  /* 4 */
  void* FreeUnusedModules;                               /* 5 */
  HRESULT (*MarkModuleUnused)(Host* self, void* module); /* 6 */
  HRESULT(*RegisterModule)
  (Host* self, uint32_t unused, const GUID* moduleId, uint32_t version,
   const char16_t* name); /* 7 */
  HRESULT(*RegisterClass)
  (Host* self, uint32_t unused, const GUID* clsid, uint32_t version, const char16_t* name); /* 8 */
  HRESULT(*DeclareClass)
  (Host* self, uint32_t data1, const char16_t* name, const GUID* clsid, uint32_t data2); /* 9 */
  /* slots 10 to 38 follow; this module does not call them */
} HostTable;
struct Host {
  const HostTable* table;
};

/* The module object and its IModule table (slots 0 to 6). */
typedef struct Module Module;
typedef struct ModuleTable {
  HRESULT (*QueryInterface)(Module* self, const GUID* iid, void** out);
  uint32_t (*AddRef)(Module* self);
  uint32_t (*Release)(Module* self);
  HRESULT(*CreateInstance)
  (Module* self, const GUID* clsid, void* outer, const GUID* iid, void** out);
  HRESULT (*GetClassObject)(Module* self, const GUID* clsid, const GUID* iid, void** out);
  HRESULT (*Register)(Module* self);
  uint32_t (*DeclareClasses)(Module* self);
} ModuleTable;
struct Module {
  const ModuleTable* table;
  uint32_t refCount;
  uint32_t liveObjects; /* adders not yet released */
  Host* host;           /* owns the module; no reference held */
};

/* An adder object: the IAdder table first, then its own fields. */
typedef struct Adder {
  IAdder base;
  uint32_t refCount;
  Module* module;
} Adder;

static int SameGuid(const GUID* a, const GUID* b) { return memcmp(a, b, sizeof(GUID)) == 0; }

/* ---- the module object ---- */

static HRESULT ModuleQueryInterface(Module* self, const GUID* iid, void** out) {
  if (out == NULL) return E_POINTER;
  *out = NULL;
  if (!SameGuid(iid, &kIidUnknown) && !SameGuid(iid, &kIidModule)) return E_NOINTERFACE;
  *out = self;
  self->refCount++;
  return S_OK;
}

static uint32_t ModuleAddRef(Module* self) { return ++self->refCount; }

static uint32_t ModuleRelease(Module* self) {
  uint32_t count = --self->refCount;
  if (count == 0) free(self);
  return count;
}

/* ---- the adder ---- */

static HRESULT AdderQueryInterface(IAdder* self, const GUID* iid, void** out) {
  if (out == NULL) return E_POINTER;
  *out = NULL;
  if (!SameGuid(iid, &kIidUnknown) && !SameGuid(iid, &IID_IAdder)) return E_NOINTERFACE;
  *out = self;
  ((Adder*)self)->refCount++;
  return S_OK;
}

static uint32_t AdderAddRef(IAdder* self) { return ++((Adder*)self)->refCount; }

static uint32_t AdderRelease(IAdder* self) {
  Adder* adder = (Adder*)self;
  uint32_t count = --adder->refCount;
  if (count == 0) {
    Module* module = adder->module;
    free(adder);
    /* The last adder gone: the host may unload the module on its next
     * FreeUnusedModules. */
    if (--module->liveObjects == 0) module->host->table->MarkModuleUnused(module->host, module);
    ModuleRelease(module);
  }
  return count;
}

static HRESULT AdderAdd(IAdder* self, int32_t a, int32_t b, int32_t* sum) {
  int64_t exact = (int64_t)a + b;
  (void)self;
  if (sum == NULL) return E_POINTER;
  *sum = exact > INT32_MAX ? INT32_MAX : exact < INT32_MIN ? INT32_MIN : (int32_t)exact;
  return S_OK;
}

static const IAdderTable kAdderTable = {AdderQueryInterface, AdderAddRef, AdderRelease, AdderAdd};

/* ---- IModule slots 3 to 6 ---- */

static HRESULT ModuleCreateInstance(Module* self, const GUID* clsid, void* outer, const GUID* iid,
                                    void** out) {
  Adder* adder;
  HRESULT result;
  if (out == NULL) return E_POINTER;
  *out = NULL;
  if (!SameGuid(clsid, &CLSID_Adder)) return REGDB_E_CLASSNOTREG;
  if (outer != NULL) return CLASS_E_NOAGGREGATION;
  adder = malloc(sizeof *adder);
  if (adder == NULL) return E_OUTOFMEMORY;
  adder->base.table = &kAdderTable;
  adder->refCount = 1;
  adder->module = self;
  self->liveObjects++;
  ModuleAddRef(self);
  result = AdderQueryInterface(&adder->base, iid, out);
  AdderRelease(&adder->base); /* the creation reference; frees it if QueryInterface failed */
  return result;
}

/* No class objects: the host wraps CreateInstance in a class factory. */
static HRESULT ModuleGetClassObject(Module* self, const GUID* clsid, const GUID* iid, void** out) {
  (void)self, (void)clsid, (void)iid, (void)out;
  return E_NOTIMPL;
}

static HRESULT ModuleRegister(Module* self) {
  Host* host = self->host;
  host->table->RegisterModule(host, 0, &kModuleId, 1, u"Adder module");
  host->table->RegisterClass(host, 0, &CLSID_Adder, 1, u"Adder");
  return S_OK;
}

static uint32_t ModuleDeclareClasses(Module* self) {
  self->host->table->DeclareClass(self->host, 0, u"Adder", &CLSID_Adder, 0);
  return 1;
}

static const ModuleTable kModuleTable = {ModuleQueryInterface, ModuleAddRef,         ModuleRelease,
                                         ModuleCreateInstance, ModuleGetClassObject, ModuleRegister,
                                         ModuleDeclareClasses};

/* The entry every module exports; the host looks it up by name. */
__attribute__((visibility("default"))) HRESULT _CreateModule(Host* host, const GUID* iid,
                                                             void** out) {
  Module* module;
  if (out == NULL) return E_POINTER;
  *out = NULL;
  if (host == NULL) return E_INVALIDARG;
  if (iid == NULL || !SameGuid(iid, &kIidModule)) return E_NOINTERFACE;
  module = malloc(sizeof *module);
  if (module == NULL) return E_OUTOFMEMORY;
  module->table = &kModuleTable;
  module->refCount = 1;
  module->liveObjects = 0;
  module->host = host;
  *out = module;
  return S_OK;
}

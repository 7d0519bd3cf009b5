/* AdderModule.dll: a module written in C from kivo/Kivo.h. Every interface
 * is a table of function pointers in slot order; an object starts with a
 * pointer to its table; every entry takes the object first. The tables here
 * are the headers' (IModuleTable, IAdderTable), so a slot cannot be miscounted. */
#include <stdlib.h>
#include <string.h>

#include "Adder.h"
#include "kivo/Kivo.h"

static const GUID kModuleId = {
    0x92317821, 0xE581, 0x476D, {0x9F, 0xC0, 0x89, 0x74, 0x2A, 0x2F, 0xDA, 0xA2}};

/* The module object: its IModule table first, then its own fields. */
typedef struct Module {
  IModule base;
  uint32_t refCount;
  uint32_t liveObjects; /* adders not yet released */
  IHost* host;          /* owns the module; no reference held */
} Module;

/* An adder object: the IAdder table first, then its own fields. */
typedef struct Adder {
  IAdder base;
  uint32_t refCount;
  Module* module;
} Adder;

static int SameGuid(const GUID* a, const GUID* b) { return memcmp(a, b, sizeof(GUID)) == 0; }

/* ---- the module object ---- */

static HRESULT ModuleQueryInterface(IModule* self, const GUID* iid, void** out) {
  if (out == NULL) return E_POINTER;
  *out = NULL;
  if (!SameGuid(iid, &IID_IUnknown) && !SameGuid(iid, &IID_IModule)) return E_NOINTERFACE;
  *out = self;
  ((Module*)self)->refCount++;
  return S_OK;
}

static uint32_t ModuleAddRef(IModule* self) { return ++((Module*)self)->refCount; }

static uint32_t ModuleRelease(IModule* self) {
  Module* module = (Module*)self;
  uint32_t count = --module->refCount;
  if (count == 0) free(module);
  return count;
}

/* ---- the adder ---- */

static HRESULT AdderQueryInterface(IAdder* self, const GUID* iid, void** out) {
  if (out == NULL) return E_POINTER;
  *out = NULL;
  if (!SameGuid(iid, &IID_IUnknown) && !SameGuid(iid, &IID_IAdder)) return E_NOINTERFACE;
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
    if (--module->liveObjects == 0) IHost_MarkModuleUnused(module->host, &module->base);
    ModuleRelease(&module->base);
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

static HRESULT ModuleCreateInstance(IModule* self, const GUID* clsid, IUnknown* outer,
                                    const GUID* iid, void** out) {
  Module* module = (Module*)self;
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
  adder->module = module;
  module->liveObjects++;
  ModuleAddRef(self);
  result = AdderQueryInterface(&adder->base, iid, out);
  AdderRelease(&adder->base); /* the creation reference; frees it if QueryInterface failed */
  return result;
}

/* No class objects: the host wraps CreateInstance in a class factory. */
static HRESULT ModuleGetClassObject(IModule* self, const GUID* clsid, const GUID* iid, void** out) {
  (void)self, (void)clsid, (void)iid, (void)out;
  return E_NOTIMPL;
}

static HRESULT ModuleRegister(IModule* self) {
  IHost* host = ((Module*)self)->host;
  IHost_RegisterModule(host, 0, &kModuleId, 1, u"Adder module");
  IHost_RegisterClass(host, 0, &CLSID_Adder, 1, u"Adder");
  return S_OK;
}

static uint32_t ModuleDeclareClasses(IModule* self) {
  IHost_DeclareClass(((Module*)self)->host, 0, u"Adder", &CLSID_Adder, 0);
  return 1;
}

static const IModuleTable kModuleTable = {
    ModuleQueryInterface, ModuleAddRef,   ModuleRelease,       ModuleCreateInstance,
    ModuleGetClassObject, ModuleRegister, ModuleDeclareClasses};

/* The entry every module exports; the host looks it up by name. */
KIVO_MODULE_EXPORT HRESULT _CreateModule(IHost* host, const GUID* iid, void** out) {
  Module* module;
  if (out == NULL) return E_POINTER;
  *out = NULL;
  if (host == NULL) return E_INVALIDARG;
  if (iid == NULL || !SameGuid(iid, &IID_IModule)) return E_NOINTERFACE;
  module = malloc(sizeof *module);
  if (module == NULL) return E_OUTOFMEMORY;
  module->base.table = &kModuleTable;
  module->refCount = 1;
  module->liveObjects = 0;
  module->host = host;
  *out = module;
  return S_OK;
}

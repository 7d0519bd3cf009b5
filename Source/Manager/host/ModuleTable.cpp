// ModuleTable: the records, the unused list and the class cache.
#include "host/ModuleTable.h"

#include "Platform/DynamicLibrary.h"
#include "common/OutOfMemoryResult.h"
#include "host/ClassCache.h"
#include "host/ModuleCreation.h"
#include "kivo/HResult.h"
#include "registry/ClassModuleLookup.h"

namespace kivo {
namespace {

// The platform's last errors that mean out of memory.
constexpr unsigned kNotEnoughMemory = 8;
constexpr unsigned kOutOfMemory = 14;

platform::DynamicLibrary& Libraries() { return platform::Seam<platform::DynamicLibrary>::Get(); }

}  // namespace

ModuleRecord* ModuleTable::FindRecord(const GUID& moduleId) {
  for (uint16_t index = 0; index < records_.Count(); ++index) {
    ModuleRecord* record = records_.ElementAt(index);
    if (record->moduleId == moduleId) return record;
  }
  return nullptr;
}

bool ModuleTable::Track(const ModuleRecord& record) {
  uint16_t index = 0;
  // Stops at the first match or at Count(), so the one Set below either replaces or appends: with
  // three records and no match, index ends at 3.
  while (index < records_.Count() && !(records_.ElementAt(index)->moduleId == record.moduleId)) {
    ++index;
  }
  return SUCCEEDED(records_.Set(index, record));
}

HRESULT ModuleTable::Load(const GUID& moduleId, IHost& host, IModule** out) {
  return OutOfMemoryResult([&] {
    RegistryText path;
    HRESULT result = ReadModulePath(moduleId, &path);
    if (FAILED(result)) return result;
    void* library = Libraries().Load(path.c_str());
    if (library == nullptr) {
      // Read straight after the failed load, before another platform call can replace the error.
      unsigned error = Libraries().LastError();
      return error == kNotEnoughMemory || error == kOutOfMemory ? E_OUTOFMEMORY
                                                                : KIVO_E_LIBRARY_NOT_LOADED;
    }
    result = CreateModuleObject(library, host, out);
    if (FAILED(result)) {
      // No record refers to the library yet, so nothing else could free it after this return.
      Libraries().Free(library);
      return result;
    }
    // A record that cannot be stored leaves the module loaded but untracked.
    (void)Track(ModuleRecord{*out, moduleId, library});
    return S_OK;
  });
}

ModuleRecord* ModuleTable::RecordHolding(const IModule* module) {
  for (uint16_t index = 0; index < records_.Count(); ++index) {
    ModuleRecord* record = records_.ElementAt(index);
    if (record->module == module) return record;
  }
  return nullptr;
}

uint32_t ModuleTable::CountLoaded() {
  uint32_t loaded = 0;
  for (uint16_t index = 0; index < records_.Count(); ++index) {
    if (records_.ElementAt(index)->module != nullptr) ++loaded;
  }
  return loaded;
}

// A module that makes and drops objects in a loop takes its emptied entry
// again instead of growing the list until it is full (and its later marks
// are lost).
void ModuleTable::MarkUnused(IModule* module) {
  // Count() stands for "no emptied entry seen" and is also the append position. With {A, null, B},
  // marking C lowers it to 1 and C goes there. The loop still runs on past the gap, so marking B
  // finds it at index 2 and adds no duplicate.
  uint16_t freeIndex = unused_.Count();
  for (uint16_t index = 0; index < unused_.Count(); ++index) {
    IModule* listed = *unused_.ElementAt(index);
    if (listed == module) return;
    if (listed == nullptr && freeIndex == unused_.Count()) freeIndex = index;
  }
  (void)unused_.Set(freeIndex, module);
}

void ModuleTable::MarkInUse(const IModule* module) {
  for (uint16_t index = 0; index < unused_.Count(); ++index) {
    IModule** entry = unused_.ElementAt(index);
    // The entry is nulled rather than removed, so the positions of the others hold still for a
    // free pass that is walking the list when a module calls back in.
    if (*entry == module) {
      *entry = nullptr;
      return;
    }
  }
}

bool ModuleTable::BeginFreePass() {
  if (freeing_) return false;
  freeing_ = true;
  return true;
}

uint32_t ModuleTable::FreeUnused(IHost& host) {
  if (!BeginFreePass()) return CountLoaded();
  host.AddRef();
  // The count is read again at each step because a module's Release may lengthen the list during
  // the pass.
  for (uint16_t index = 0; index < UnusedCount(); ++index) {
    IModule* module = Unused(index);
    if (module == nullptr) continue;
    // Dropping the record's reference is how the pass learns whether others remain: a count of 1
    // falls to 0 and the module goes, while a count of 3 gives 2 and is restored to 3.
    if (module->Release() != 0) {
      module->AddRef();  // still in use: give the record its reference back
      continue;
    }
    ForgetModule(module);
    // The object is already gone, so its pointer serves only to find the record. The library must
    // outlast the Release above, whose code it contains.
    Unload(module);
  }
  // Modules that were still in use lose their marks too; a later pass tries them only if they are
  // marked again.
  ClearUnused();
  EndFreePass();
  const uint32_t loaded = CountLoaded();
  host.Release();
  return loaded;
}

void ModuleTable::Unload(const IModule* module) {
  // Emptied records hold a null module, so a null argument would match one of them and pass its
  // null library to Free.
  if (module == nullptr) return;
  if (ModuleRecord* record = RecordHolding(module)) {
    Libraries().Free(record->library);
    record->library = nullptr;
    record->module = nullptr;
  }
}

IModule* ModuleTable::CachedModule(const GUID& clsid) const {
  return FindCachedModule(classCache_, clsid);
}

void ModuleTable::Cache(const GUID& clsid, IModule* module) {
  if (classCache_ == nullptr) classCache_ = NewClassCache();
  if (classCache_ != nullptr) CacheModule(classCache_, clsid, module);
}

// The qualifier is needed: inside the class, the plain name finds this member and not the cache
// function.
void ModuleTable::ForgetModule(const IModule* module) { kivo::ForgetModule(classCache_, module); }

void ModuleTable::ForgetClass(const GUID& clsid) { kivo::ForgetClass(classCache_, clsid); }

void ModuleTable::DeleteCache() {
  HashTable::Delete(classCache_);
  // Cache() makes a table only when this is null, so the reset lets a later entry start a new one.
  classCache_ = nullptr;
}

}  // namespace kivo

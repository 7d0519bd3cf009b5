// ModuleTable: the loaded modules, those that declared themselves unused, and the class cache.
#pragma once

#include <cstdint>

#include "host/GrowArray.h"
#include "host/HashTable.h"
#include "host/ModuleRecord.h"
#include "kivo/IHost.h"

namespace kivo {

// What the host knows of modules in memory. The records hold the modules'
// references; the unused list and the class cache hold none.
class ModuleTable {
 public:
  ModuleTable() = default;
  ModuleTable(const ModuleTable&) = delete;
  ModuleTable& operator=(const ModuleTable&) = delete;

  // Loaded modules. Records are never removed: unloading nulls a record's
  // module and library, and loading the same identifier reuses it.
  [[nodiscard]] uint16_t RecordCount() const { return records_.Count(); }
  [[nodiscard]] ModuleRecord& Record(uint16_t index) { return *records_.ElementAt(index); }
  // The first record with the identifier, or null.
  [[nodiscard]] ModuleRecord* FindRecord(const GUID& moduleId);
  // Stores `record` in place of the first one with its identifier, else as
  // a new one; false (nothing stored) without memory.
  bool Track(const ModuleRecord& record);
  // Loads the library the registry names for the module and makes its
  // module object for `host`, replacing the record of the identifier if
  // there is one: always a fresh load. Out of memory is a result (the
  // loader's paths are C++ strings).
  HRESULT Load(const GUID& moduleId, IHost& host, IModule** out);
  // The first record holding `module`, or null.
  [[nodiscard]] ModuleRecord* RecordHolding(const IModule* module);
  // Records whose module is loaded.
  [[nodiscard]] uint32_t CountLoaded();
  // Forgets every record (their modules are not released).
  void ClearRecords() { records_.Clear(); }

  // Modules that declared themselves unused; an entry may be null.
  // Listed at most once; an emptied entry is taken again first.
  void MarkUnused(IModule* module);
  // The module made an object: its mark, if any, is emptied.
  void MarkInUse(const IModule* module);
  [[nodiscard]] uint16_t UnusedCount() const { return unused_.Count(); }
  [[nodiscard]] IModule* Unused(uint16_t index) { return *unused_.ElementAt(index); }
  void ClearUnused() { unused_.Clear(); }
  // FreeUnusedModules runs one pass at a time: a module's Release that
  // calls back in finds a pass under way (false) and only counts.
  [[nodiscard]] bool BeginFreePass();
  void EndFreePass() { freeing_ = false; }
  // The free pass: releases each module that declared itself unused; those
  // whose count reaches zero leave the class cache and are unloaded. A
  // module's Release may call back in: the nested pass only counts. `host`
  // is held for the pass, as such a Release may drop its last outside
  // reference, so the table is not touched once it is let go. The number
  // of records whose module is loaded.
  uint32_t FreeUnused(IHost& host);
  // Frees the library of the record holding `module` and empties the
  // record; the module object itself has been released already.
  void Unload(const IModule* module);

  // The class cache: the module that served each class, made at the first
  // entry. A cache that cannot be made or grown simply does not learn.
  [[nodiscard]] IModule* CachedModule(const GUID& clsid) const;
  void Cache(const GUID& clsid, IModule* module);
  // Drops every class the module served, or the one class.
  void ForgetModule(const IModule* module);
  void ForgetClass(const GUID& clsid);
  void DeleteCache();

 private:
  TypedGrowArray<ModuleRecord> records_;
  TypedGrowArray<IModule*> unused_;
  HashTable* classCache_ = nullptr;
  bool freeing_ = false;
};

}  // namespace kivo

// ClassDeclarations: the class names loaded modules declare for a missing-class report.
#pragma once

#include <cstdint>

#include "host/ClassDeclaration.h"
#include "host/GrowArray.h"
#include "kivo/IHost.h"

namespace kivo {

// Filled by DeclareClass while a module answers DeclareClasses, searched,
// then emptied: every declaration holds a reference on its name.
class ClassDeclarations {
 public:
  ClassDeclarations() = default;
  ClassDeclarations(const ClassDeclarations&) = delete;
  ClassDeclarations& operator=(const ClassDeclarations&) = delete;

  // Takes over the reference on `className` (which may be null); a
  // declaration that cannot be stored (no memory) is dropped and the name
  // released.
  void Declare(const ClassDeclaration& declaration);
  // DeclareClass: the name becomes a string made by `host`. A name that
  // cannot become one is kept as null, and a declaration that cannot be
  // stored is dropped, both without an error; only a missing class id is
  // refused.
  HRESULT DeclareNamed(IHost& host, uint32_t data1, const char16_t* name, const GUID* clsid,
                       uint32_t data2);
  // The first declaration for clsid, or null.
  [[nodiscard]] const ClassDeclaration* Find(const GUID& clsid);
  [[nodiscard]] uint16_t Count() const { return entries_.Count(); }
  [[nodiscard]] const ClassDeclaration& At(uint16_t index) { return *entries_.ElementAt(index); }
  // Releases every name and empties the list.
  void Clear();

 private:
  TypedGrowArray<ClassDeclaration> entries_;
};

}  // namespace kivo

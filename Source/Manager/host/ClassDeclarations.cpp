// ClassDeclarations: storing, searching and releasing the declared names.
#include "host/ClassDeclarations.h"

#include "common/ReferenceHolder.h"
#include "kivo/HResult.h"

namespace kivo {

void ClassDeclarations::Declare(const ClassDeclaration& declaration) {
  if (FAILED(entries_.Append(declaration))) {
    // The declaration is const, so its name is released through a local copy of the pointer.
    IString* className = declaration.className;
    ReleaseHeld(&className);
  }
}

HRESULT ClassDeclarations::DeclareNamed(IHost& host, uint32_t data1, const char16_t* name,
                                        const GUID* clsid, uint32_t data2) {
  // Checked before the name is created, so this early return has no string to release.
  if (clsid == nullptr) return E_POINTER;
  IString* className = nullptr;
  (void)host.CreateWideString(name, &className);
  // The reference gained by creating the string passes to Declare, which stores or releases it;
  // releasing it here as well would drop it twice.
  Declare(ClassDeclaration{data1, className, *clsid, data2});
  return S_OK;
}

const ClassDeclaration* ClassDeclarations::Find(const GUID& clsid) {
  for (uint16_t index = 0; index < entries_.Count(); ++index) {
    const ClassDeclaration* declaration = entries_.ElementAt(index);
    if (declaration->clsid == clsid) return declaration;
  }
  return nullptr;
}

void ClassDeclarations::Clear() {
  for (uint16_t index = 0; index < entries_.Count(); ++index) {
    // Names go before the entries: ClassDeclaration holds a plain pointer with no destructor, so
    // emptying the array alone would leak these references.
    ReleaseHeld(&entries_.ElementAt(index)->className);
  }
  entries_.Clear();
}

}  // namespace kivo

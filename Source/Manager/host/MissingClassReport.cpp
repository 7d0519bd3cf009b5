// DeclareClass and the missing-class report, over the loaded modules and their declarations.
#include "host/Host.h"
#include "kivo/HResult.h"
#include "kivo/IString.h"

namespace kivo {

// A name that cannot become a string is kept as null, and a declaration
// that cannot be stored is dropped, both without an error; only a missing
// class id is refused.
HRESULT CHostBase::DeclareClass(uint32_t data1, const char16_t* name, const GUID* clsid,
                                uint32_t data2) {
  if (clsid == nullptr) return E_POINTER;
  IString* className = nullptr;
  (void)CreateWideString(name, &className);
  classDeclarations.Declare(ClassDeclaration{data1, className, *clsid, data2});
  return S_OK;
}

// Asks each loaded module in turn to declare its classes and alerts with the
// first name declared for `clsid`. Modules that answer 0 are not searched.
void CHostBase::ReportMissingClass(const GUID& clsid) {
  bool reported = false;
  for (uint16_t index = 0; !reported && index < modules.RecordCount(); ++index) {
    IModule* module = modules.Record(index).module;
    if (module == nullptr) continue;
    classDeclarations.Clear();
    if (module->DeclareClasses() == 0) continue;
    const ClassDeclaration* declaration = classDeclarations.Find(clsid);
    if (declaration == nullptr) continue;
    IString* text = nullptr;
    if (SUCCEEDED(CreateNarrowString("Missing class: ", &text))) {
      text->Append(declaration->className, 0, IString::kToEnd);
      const void* characters = nullptr;
      uint8_t isWide = 0;
      if (SUCCEEDED(text->GetBuffer(&characters, &isWide))) {
        Alert(characters, static_cast<int8_t>(isWide), 0);
      }
      text->Release();
    }
    reported = true;
  }
  classDeclarations.Clear();
}

}  // namespace kivo

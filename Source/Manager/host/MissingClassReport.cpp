// The missing-class report, over the loaded modules and the classes they declare.
#include "host/Host.h"
#include "kivo/HResult.h"
#include "kivo/IString.h"

namespace kivo {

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

// The greeter example: IGreeter and the classes of GreeterModule.dll.
#pragma once

#include "kivo/GuidText.h"
#include "kivo/IString.h"
#include "kivo/IUnknown.h"
#include "kivo/InterfaceId.h"

// Greets someone by name in one language.
struct IGreeter : IUnknown {
  // A new string object holding the greeting for `name` (16-bit text).
  virtual HRESULT Greet(const char16_t* name, IString** greeting) = 0;  // 3

 protected:
  ~IGreeter() = default;
};

inline constexpr GUID IID_IGreeter = kivo::Guid("{58BB4609-C26E-47E1-A343-F98F4A15A8AB}");
KIVO_INTERFACE_ID(IGreeter, IID_IGreeter);

inline constexpr GUID CLSID_EnglishGreeter = kivo::Guid("{F588356E-A1DA-478C-B8D7-0E23EACEC0E4}");
inline constexpr GUID CLSID_FinnishGreeter = kivo::Guid("{500B2226-BA16-4189-9504-7928F42AA42F}");
// Named by GreeterModule (DeclareClasses) but served by no module: creating
// it ends in the "Missing class: Farewell greeter" alert.
inline constexpr GUID CLSID_FarewellGreeter = kivo::Guid("{820D7797-CD0C-445C-B6B7-A8594FD297B2}");

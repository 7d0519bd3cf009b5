// InterfaceId: the interface identifier that belongs to an interface type.
#pragma once

#ifndef __cplusplus
#error "kivo/InterfaceId.h is for C++; C uses kivo/Kivo.h"
#endif

#include "kivo/Guids.h"
#include "kivo/IDate.h"
#include "kivo/IHost.h"
#include "kivo/IModule.h"
#include "kivo/IString.h"
#include "kivo/IUnknown.h"

namespace kivo {

// Specialised once per interface (KIVO_INTERFACE_ID) so that typed helpers
// such as Ref::As can ask for an interface by its type alone.
template <class Interface>
struct InterfaceId;

template <class Interface>
inline constexpr const GUID& kIidOf = InterfaceId<Interface>::value;

}  // namespace kivo

// Binds an interface type to its identifier; use at global scope.
#define KIVO_INTERFACE_ID(Interface, iid)     \
  template <>                                 \
  struct kivo::InterfaceId<Interface> {       \
    static constexpr const GUID& value = iid; \
  }

KIVO_INTERFACE_ID(IUnknown, IID_IUnknown);
KIVO_INTERFACE_ID(IClassFactory, IID_IClassFactory);
KIVO_INTERFACE_ID(IHost, IID_IHost);
KIVO_INTERFACE_ID(IModule, IID_IModule);
KIVO_INTERFACE_ID(IString, IID_IString);
KIVO_INTERFACE_ID(IDate, IID_IDate);

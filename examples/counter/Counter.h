// The counter example: ICounter and the class of CounterModule.dll.
#pragma once

#include <stdint.h>

#include "kivo/GuidText.h"
#include "kivo/IUnknown.h"
#include "kivo/InterfaceId.h"

// Hands out ticket numbers 1, 2, 3, ... per object.
struct ICounter : IUnknown {
  virtual HRESULT Next(uint32_t* ticket) = 0;  // 3

 protected:
  ~ICounter() = default;
};

inline constexpr GUID IID_ICounter = kivo::Guid("{504193A2-01A4-499E-B8D1-9CA4B9A9CCF9}");
KIVO_INTERFACE_ID(ICounter, IID_ICounter);

inline constexpr GUID CLSID_TicketCounter = kivo::Guid("{EB90A937-E627-48E9-8AC3-81946504F71C}");

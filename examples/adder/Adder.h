// The adder example: IAdder and the class of AdderModule.dll, for C and C++,
// declared the way kivo/IUnknown.h declares the system's interfaces.
#pragma once

#include <stdint.h>

#include "kivo/IUnknown.h"

#ifdef __cplusplus
#include "kivo/InterfaceId.h"

// Adds two numbers; the sum saturates instead of wrapping.
struct IAdder : IUnknown {
  virtual HRESULT Add(int32_t a, int32_t b, int32_t* sum) = 0;  // 3

 protected:
  ~IAdder() = default;
};
#else
typedef struct IAdder {
  const struct IAdderTable* table;
} IAdder;
#endif

// The same slots for C.
typedef struct IAdderTable {
  KIVO_UNKNOWN_SLOTS(IAdder);
  HRESULT (*Add)(IAdder* self, int32_t a, int32_t b, int32_t* sum);  // 3
} IAdderTable;

#ifndef __cplusplus
#define IAdder_Add(self, ...) ((self)->table->Add((self), __VA_ARGS__))
#endif

KIVO_GUID IID_IAdder = {
    0x795B16D0, 0x22EC, 0x4706, {0xB5, 0xCB, 0x07, 0xB8, 0x10, 0x47, 0x3A, 0xBA}};
KIVO_GUID CLSID_Adder = {
    0xE477D68D, 0xF4DC, 0x4ECE, {0xB6, 0x40, 0xA3, 0x9F, 0xD3, 0x5E, 0x04, 0x7F}};

#ifdef __cplusplus
KIVO_INTERFACE_ID(IAdder, IID_IAdder);
#endif

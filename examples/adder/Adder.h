/* The adder example: IAdder and the class of AdderModule.dll, for C and C++. */
#pragma once

#include <stdint.h>

#include "kivo/Types.h"

#ifdef __cplusplus
#include "kivo/IUnknown.h"
#include "kivo/InterfaceId.h"

/* Adds two numbers; the sum saturates instead of wrapping. */
struct IAdder : IUnknown {
  virtual HRESULT Add(int32_t a, int32_t b, int32_t* sum) = 0; /* 3 */

 protected:
  ~IAdder() = default;
};
#define ADDER_GUID inline constexpr GUID
#else
/* The same interface as C sees it: an object is a pointer to its table, and
 * every entry takes the object first. */
typedef struct IAdder IAdder;
typedef struct IAdderTable {
  HRESULT (*QueryInterface)(IAdder* self, const GUID* iid, void** out); /* 0 */
  uint32_t (*AddRef)(IAdder* self);                                     /* 1 */
  uint32_t (*Release)(IAdder* self);                                    /* 2 */
  HRESULT (*Add)(IAdder* self, int32_t a, int32_t b, int32_t* sum);     /* 3 */
} IAdderTable;
struct IAdder {
  const IAdderTable* table;
};
#define ADDER_GUID static const GUID
#endif

ADDER_GUID IID_IAdder = {
    0x795B16D0, 0x22EC, 0x4706, {0xB5, 0xCB, 0x07, 0xB8, 0x10, 0x47, 0x3A, 0xBA}};
ADDER_GUID CLSID_Adder = {
    0xE477D68D, 0xF4DC, 0x4ECE, {0xB6, 0x40, 0xA3, 0x9F, 0xD3, 0x5E, 0x04, 0x7F}};
#undef ADDER_GUID

#ifdef __cplusplus
KIVO_INTERFACE_ID(IAdder, IID_IAdder);
#endif

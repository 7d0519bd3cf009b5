// Basic types shared with modules and applications, in C and C++: HRESULT,
// GUID, 16-bit text and GUID constants.
#pragma once

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>  // char16_t, a unit of 16-bit text
#endif

typedef int32_t HRESULT;

typedef struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} GUID;

typedef GUID IID;
typedef GUID CLSID;

// A GUID constant a header may define, in C and C++ alike:
//   KIVO_GUID IID_IGreeter = {0x58BB4609, 0xC26E, 0x47E1, {0xA3, 0x43, 0xF9, ...}};
// C gives each file its own copy; identifiers compare by value.
#ifdef __cplusplus
#define KIVO_GUID inline constexpr GUID
#else
#define KIVO_GUID __attribute__((unused)) static const GUID
#endif

#ifdef __cplusplus
#include <cstring>

static_assert(sizeof(GUID) == 16, "GUID has no padding");

// Identifiers compare bytewise, as stored (field by field is the same: the
// record has no padding), and in constant expressions too.
constexpr bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.Data4[i] != b.Data4[i]) return false;
  }
  return true;
}
#endif

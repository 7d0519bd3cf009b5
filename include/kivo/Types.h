// Basic types shared with modules and applications: HRESULT and GUID.
#pragma once

#include <stdint.h>

typedef int32_t HRESULT;

typedef struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} GUID;

typedef GUID IID;
typedef GUID CLSID;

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

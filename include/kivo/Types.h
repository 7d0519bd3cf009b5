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

// Identifiers compare bytewise, as stored.
inline bool operator==(const GUID& a, const GUID& b) {
  return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
#endif

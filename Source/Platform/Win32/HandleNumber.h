// HandleNumber: a system handle kept in the int of a service's record.
#pragma once

#include <windows.h>

#include <cstdint>

namespace kivo::platform {

// The system keeps kernel handles within 32 bits (they sign-extend), so an
// int holds one whole; -1 is INVALID_HANDLE_VALUE either way.
inline int HandleNumber(HANDLE handle) {
  return static_cast<int>(reinterpret_cast<intptr_t>(handle));
}
inline HANDLE HandleFromNumber(int number) {
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(number));
}

}  // namespace kivo::platform

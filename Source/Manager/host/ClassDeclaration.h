// ClassDeclaration: a class name a module declared for a missing-class report.
#pragma once

#include <cstdint>

#include "kivo/IString.h"

namespace kivo {

struct ClassDeclaration {
  uint32_t data1;
  IString* className;  // counted; null if it could not be created
  GUID clsid;
  uint32_t data2;
};

}  // namespace kivo

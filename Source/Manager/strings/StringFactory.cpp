// CStringFactory: record creation and the free list.
#include "strings/StringFactory.h"

namespace kivo {

CStringFactory::~CStringFactory() = default;
CStringObject* CStringFactory::CreateFromNarrow(const char*, uint16_t, CHostBase*) {
  return nullptr;
}
CStringObject* CStringFactory::CreateFromWide(const char16_t*, uint16_t, CHostBase*) {
  return nullptr;
}
void CStringFactory::Recycle(CStringObject*) {}
CStringObject* CStringFactory::TakeRecord(uint32_t, CHostBase*) { return nullptr; }

}  // namespace kivo

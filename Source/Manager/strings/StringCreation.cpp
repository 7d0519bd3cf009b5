// The host's string creation slots.
#include "common/ReferenceHolder.h"
#include "host/Host.h"
#include "kivo/HResult.h"
#include "strings/StringFactory.h"

namespace kivo {
namespace {

// The holder loses what it held whether or not `made` exists; a host
// without a factory makes nothing.
HRESULT Deliver(CStringObject* made, IString** out) {
  ReleaseHeld(out);
  *out = made;
  return made != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

HRESULT CHostBase::CreateNarrowString(const char* text, IString** out) {
  if (out == nullptr) return E_POINTER;
  CStringObject* made = nullptr;
  if (stringFactory != nullptr) {
    made =
        stringFactory->CreateFromNarrow(text != nullptr ? text : "", CStringObject::kMeasure, this);
  }
  return Deliver(made, out);
}

HRESULT CHostBase::CreateWideString(const char16_t* text, IString** out) {
  if (out == nullptr) return E_POINTER;
  CStringObject* made = nullptr;
  if (stringFactory != nullptr) {
    made =
        stringFactory->CreateFromWide(text != nullptr ? text : u"", CStringObject::kMeasure, this);
  }
  return Deliver(made, out);
}

}  // namespace kivo

// StringCreation: the host's string creation slots, on its factory.
#include "strings/StringCreation.h"

#include "common/ReferenceHolder.h"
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

HRESULT CreateNarrowStringOf(StringOwner& owner, const char* text, IString** out) {
  if (out == nullptr) return E_POINTER;
  CStringObject* made = nullptr;
  if (owner.stringFactory != nullptr) {
    made = owner.stringFactory->CreateFromNarrow(text != nullptr ? text : "",
                                                 CStringObject::kMeasure, &owner);
  }
  return Deliver(made, out);
}

HRESULT CreateWideStringOf(StringOwner& owner, const char16_t* text, IString** out) {
  if (out == nullptr) return E_POINTER;
  CStringObject* made = nullptr;
  if (owner.stringFactory != nullptr) {
    made = owner.stringFactory->CreateFromWide(text != nullptr ? text : u"",
                                               CStringObject::kMeasure, &owner);
  }
  return Deliver(made, out);
}

}  // namespace kivo

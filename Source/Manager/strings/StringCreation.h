// StringCreation: the host's two string creation slots, on its factory.
#pragma once

#include "kivo/IString.h"
#include "strings/StringOwner.h"

namespace kivo {

// CreateNarrowString and CreateWideString (slots 10 and 11): a null text is
// the empty one. The holder loses what it held; it then holds the new
// object (S_OK) or null (E_OUTOFMEMORY, also for an owner without a
// factory).
HRESULT CreateNarrowStringOf(StringOwner& owner, const char* text, IString** out);
HRESULT CreateWideStringOf(StringOwner& owner, const char16_t* text, IString** out);

}  // namespace kivo

// ErrorRecord: taking, releasing and handing out the recorded error's references.
#include "host/ErrorRecord.h"

#include "common/ReferenceHolder.h"
#include "kivo/HResult.h"

namespace kivo {

HRESULT ErrorRecord::Set(IString* text1, uint32_t code, IString* text2, IUnknown* object) {
  // Take the new references before dropping the old ones: the new record may
  // repeat objects whose only reference is the old record's.
  if (text1 != nullptr) text1->AddRef();
  if (text2 != nullptr) text2->AddRef();
  if (object != nullptr) object->AddRef();
  Clear();
  recorded_ = true;
  code_ = code;
  text1_ = text1;
  text2_ = text2;
  object_ = object;
  return S_OK;
}

HRESULT ErrorRecord::Clear() {
  if (!recorded_) return S_OK;
  recorded_ = false;
  code_ = 0;
  ReleaseHeld(&text1_);
  ReleaseHeld(&text2_);
  ReleaseHeld(&object_);
  return S_OK;
}

HRESULT ErrorRecord::Get(IString** text1, uint32_t* code, IString** text2,
                         IUnknown** object) const {
  const bool recorded = recorded_;
  if (code != nullptr) *code = recorded ? code_ : 0;
  if (text1 != nullptr) StoreShared(text1, recorded ? text1_ : nullptr);
  if (text2 != nullptr) StoreShared(text2, recorded ? text2_ : nullptr);
  if (object != nullptr) StoreShared(object, recorded ? object_ : nullptr);
  return recorded ? S_OK : S_FALSE;
}

}  // namespace kivo

// ErrorRecord: the host's last error, two texts, a code and an object, each counted.
#pragma once

#include <cstdint>

#include "kivo/IString.h"
#include "kivo/IUnknown.h"
#include "kivo/Types.h"

namespace kivo {

// SetError, ClearError and GetError (slots 15 to 17).
class ErrorRecord {
 public:
  ErrorRecord() = default;
  ErrorRecord(const ErrorRecord&) = delete;
  ErrorRecord& operator=(const ErrorRecord&) = delete;

  // Records the error, with a reference of its own on each non-null
  // pointer, in place of the one recorded before.
  HRESULT Set(IString* text1, uint32_t code, IString* text2, IUnknown* object);
  // Forgets the error and releases its references; S_OK either way.
  HRESULT Clear();
  // Hands out what is recorded, each pointer with a reference of the
  // caller's (what the holders held is released); a null holder is
  // skipped. S_FALSE, with zero and nulls, when no error is recorded.
  HRESULT Get(IString** text1, uint32_t* code, IString** text2, IUnknown** object) const;

 private:
  bool recorded_ = false;
  uint32_t code_ = 0;
  IString* text1_ = nullptr;
  IString* text2_ = nullptr;
  IUnknown* object_ = nullptr;
};

}  // namespace kivo

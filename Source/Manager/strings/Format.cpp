// Format: replaces a string's content with a format string filled from argument slots.
#include <cassert>

#include "kivo/HResult.h"
#include "strings/FormatArguments.h"
#include "strings/FormatEmitting.h"
#include "strings/FormatSizing.h"
#include "strings/StringObject.h"

namespace kivo {

// The sizing pass walks the format, counts the result, finds out whether an
// 8-bit target must widen and keeps what it read; one reservation; the
// emitting pass replays that (or, for a format of many pieces, walks again)
// and writes exactly that many characters into the buffer. A result too
// long, or memory that cannot be had, leaves the object as it was; so does
// a format that reads a slot of a null argument array (E_POINTER). A null
// format is the empty one.
HRESULT CStringObject::Format(const char16_t* format, const uintptr_t* args) {
  FormatArguments arguments(args, *this);
  const char16_t* text = format == nullptr ? u"" : arguments.Format(format);
  FormatRecord record;
  const FormatSize size =
      text == nullptr ? FormatSize{} : MeasureFormat(text, arguments, !isWide, record);
  // The sizing pass reads every slot the emitting pass will.
  if (arguments.SlotsMissing()) return E_POINTER;
  if (arguments.OutOfMemory() || size.length > kMaxLength) return E_OUTOFMEMORY;

  const auto newLength = static_cast<uint16_t>(size.length);
  // The old content is not kept, so there is nothing to copy or widen; it
  // is back in place when the reservation fails.
  const uint16_t oldLength = length;
  length = 0;
  // Room for the larger of the new and the old length, as Reserve counts
  // it (that matters when an 8-bit target widens), with nothing copied. The
  // buffer usually is large enough already.
  const uint16_t reserved = newLength > oldLength ? newLength : oldLength;
  const uint32_t width = isWide || size.needWide ? 2 : 1;
  if (EnsureCapacity(BufferBytes(reserved, width), 0) == nullptr) {
    length = oldLength;
    return E_OUTOFMEMORY;
  }
  if (size.needWide) {
    // The reservation holds the 16-bit result, so this does not allocate.
    [[maybe_unused]] const HRESULT widened = Widen();
    assert(SUCCEEDED(widened));
  }
  length = newLength;

  if (isWide) {
    char16_t* end = EmitFormat(WideChars(), text, arguments, record);
    assert(end == WideChars() + newLength && "emitting pass differs from the sizing pass");
    *end = 0;
  } else {
    char* end = EmitFormat(NarrowChars(), text, arguments, record);
    assert(end == NarrowChars() + newLength && "emitting pass differs from the sizing pass");
    *end = 0;
  }
  return S_OK;
}

}  // namespace kivo

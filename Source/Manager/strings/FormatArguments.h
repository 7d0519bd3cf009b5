// FormatArguments: Format's argument slots read as its conversions say.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "strings/StringObject.h"
#include "strings/TextView.h"

namespace kivo {

// Reads the slots for the sizing and the emitting pass alike. An argument
// that refers to the target object (the object itself for z, a pointer into
// its buffer for s or S, or the format) would be read while the emitting
// pass rewrites that buffer; the first time one is seen the target's buffer
// is copied aside, and from then on every such read goes to the copy, in
// both passes, so they read the same text and the call works as if the
// argument did not alias.
class FormatArguments {
 public:
  FormatArguments(const uintptr_t* slots, const CStringObject& target)
      : slots_(slots),
        target_(&target),
        targetBuffer_(reinterpret_cast<uintptr_t>(target.buffer)),
        targetCapacity_(target.capacity) {}
  ~FormatArguments();
  FormatArguments(const FormatArguments&) = delete;
  FormatArguments& operator=(const FormatArguments&) = delete;

  // c, C, d, o, u, x, X: the slot's low 32 bits.
  [[nodiscard]] uint32_t Integer(uint32_t index) { return static_cast<uint32_t>(Slot(index)); }
  // s: a NUL-terminated 8-bit text; null gives an empty text.
  [[nodiscard]] TextView NarrowText(uint32_t index);
  // S: a NUL-terminated 16-bit text; null gives an empty text.
  [[nodiscard]] TextView WideText(uint32_t index);
  // z: a string object's text, its length long; null gives an empty text.
  [[nodiscard]] TextView Object(uint32_t index);
  // The format to walk: `format` itself, or its copy when it lies in the
  // target's buffer.
  [[nodiscard]] const char16_t* Format(const char16_t* format) {
    return static_cast<const char16_t*>(Resolve(format));
  }

  // True when the target had to be copied aside and memory ran out; the
  // affected arguments then read as empty texts and Format must fail.
  [[nodiscard]] bool OutOfMemory() const { return outOfMemory_; }
  // True when the format read a slot of a null array; such a slot reads as
  // 0 and Format must fail.
  [[nodiscard]] bool SlotsMissing() const { return slotsMissing_; }

 private:
  [[nodiscard]] uintptr_t Slot(uint32_t index) {
    if (slots_ != nullptr) return slots_[index];
    slotsMissing_ = true;
    return 0;
  }
  [[nodiscard]] bool InTarget(const void* pointer) const {
    return reinterpret_cast<uintptr_t>(pointer) - targetBuffer_ < targetCapacity_;
  }
  // The pointer to read through: into the copy for a pointer into the
  // target's buffer (null when the copy cannot be made), else unchanged.
  [[nodiscard]] const void* Resolve(const void* pointer) {
    return InTarget(pointer) ? InCopy(pointer) : pointer;
  }
  const void* InCopy(const void* pointer);
  bool CopyTarget();

  const uintptr_t* slots_;
  const CStringObject* target_;
  uintptr_t targetBuffer_;
  uint32_t targetCapacity_;
  // The target's buffer as it was, followed by a 16-bit NUL so that every
  // text read from it ends inside the copy.
  uint8_t* copy_ = nullptr;
  uint16_t copyLength_ = 0;
  bool copyWide_ = false;
  bool outOfMemory_ = false;
  bool slotsMissing_ = false;
};

inline TextView FormatArguments::NarrowText(uint32_t index) {
  const auto* text = static_cast<const char*>(Resolve(reinterpret_cast<const void*>(Slot(index))));
  if (text == nullptr) return {};
  return {text, std::strlen(text), false};
}

inline TextView FormatArguments::WideText(uint32_t index) {
  const auto* text =
      static_cast<const char16_t*>(Resolve(reinterpret_cast<const void*>(Slot(index))));
  if (text == nullptr) return {};
  return {text, std::char_traits<char16_t>::length(text), true};
}

}  // namespace kivo

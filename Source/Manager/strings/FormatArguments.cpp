// FormatArguments: reading the slots, and the copy of a target that an argument refers to.
#include "strings/FormatArguments.h"

#include <cstring>

#include "Platform/Heap.h"
#include "strings/StringText.h"

namespace kivo {

FormatArguments::~FormatArguments() {
  if (copy_ != nullptr) platform::HeapFree(copy_);
}

TextView FormatArguments::Object(uint32_t index) {
  auto* object = reinterpret_cast<IString*>(Slot(index));
  if (object == nullptr) return {};
  if (object == target_) {
    if (!CopyTarget()) return {};
    return {copy_, copyLength_, copyWide_};
  }
  return TextOf(*target_, object);
}

const void* FormatArguments::InCopy(const void* pointer) {
  if (!CopyTarget()) return nullptr;
  return copy_ + (reinterpret_cast<uintptr_t>(pointer) - targetBuffer_);
}

// Rare: only a call whose arguments refer to its own target gets here.
bool FormatArguments::CopyTarget() {
  if (copy_ != nullptr) return true;
  if (outOfMemory_) return false;
  copy_ = static_cast<uint8_t*>(platform::HeapAllocate(targetCapacity_ + sizeof(char16_t)));
  if (copy_ == nullptr) {
    outOfMemory_ = true;
    return false;
  }
  if (targetCapacity_ != 0) std::memcpy(copy_, target_->buffer, targetCapacity_);
  std::memset(copy_ + targetCapacity_, 0, sizeof(char16_t));
  copyLength_ = target_->length;
  copyWide_ = target_->isWide != 0;
  return true;
}

}  // namespace kivo

// ReadDebugAddress: the listener's address, "DebugIP" of HKEY_CURRENT_USER\Software\Zentrova.

#include "Platform/Heap.h"
#include "Platform/TextConversion.h"
#include "diag/DebugSink.h"
#include "kivo/HResult.h"
#include "registry/RegistryLayout.h"
#include "registry/RegistryValues.h"

namespace kivo {

void ReadDebugAddress(char** destination) {
  RegistryText text;
  if (FAILED(ReadStringValue(platform::HKEY_CURRENT_USER, {kZentrovaKey, kDebugIpValue}, &text))) {
    return;
  }
  // One byte per character, and the terminator.
  const size_t count = text.size() + 1;
  auto* address = static_cast<char*>(platform::HeapAllocateZeroed(count + 1, 1));
  if (address == nullptr) return;
  platform::WideToNarrow(address, text.c_str(), count);
  *destination = address;
}

}  // namespace kivo

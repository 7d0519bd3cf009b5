// Alerts: through the message box and debugger services.
#include "host/Alerts.h"

#include <cstring>

#include "Platform/Debugger.h"
#include "Platform/Heap.h"
#include "Platform/MessageBox.h"
#include "Platform/TextConversion.h"

namespace kivo {
namespace {

// MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND | MB_TOPMOST.
constexpr uint32_t kAlertStyle = 0x50030;

}  // namespace

void ShowAlert(const void* text, int8_t isWide, int8_t breakAfter) {
  if (text == nullptr) return;
  char16_t* converted = nullptr;
  const char16_t* wide = static_cast<const char16_t*>(text);
  // An 8-bit text needs a widened copy, since the debugger and the message box are both given
  // 16-bit text.
  if (isWide == 0) {
    const char* narrow = static_cast<const char*>(text);
    const size_t length = std::strlen(narrow);
    // The extra element is for the terminator: "Hi" has length 2, so three zeroed char16_t are
    // requested, six bytes in all.
    converted = static_cast<char16_t*>(platform::HeapAllocateZeroed(length + 1, sizeof(char16_t)));
    if (converted == nullptr) return;
    platform::NarrowToWide(converted, narrow, length + 1);
    wide = converted;
  }
  platform::Debugger& debugger = platform::Seam<platform::Debugger>::Get();
  debugger.Output(wide);
  debugger.Output(u"\n");
  platform::Seam<platform::MessageBox>::Get().Show(wide, u"Alert", kAlertStyle);
  // Frees converted, not wide: for a 16-bit text wide is the caller's own buffer, and converted is
  // still null.
  platform::HeapFree(converted);
  if (breakAfter != 0) debugger.Break();
}

}  // namespace kivo

// Alerts: a message box echoed to the debugger, with an optional break.
#include <cstring>
#include <string>

#include "Platform/Debugger.h"
#include "Platform/MessageBox.h"
#include "Platform/TextConversion.h"
#include "host/Host.h"

namespace kivo {
namespace {

// MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND | MB_TOPMOST.
constexpr uint32_t kAlertStyle = 0x50030;

}  // namespace

// Without a text there is nothing to show, and no break.
void CHost::Alert(const void* text, int8_t isWide, int8_t breakAfter) {
  if (text == nullptr) return;
  std::u16string converted;
  const char16_t* wide = static_cast<const char16_t*>(text);
  if (isWide == 0) {
    const char* narrow = static_cast<const char*>(text);
    size_t length = std::strlen(narrow);
    converted.resize(length);
    platform::NarrowToWide(converted.data(), narrow, length + 1);
    wide = converted.c_str();
  }
  platform::Debugger& debugger = platform::Seam<platform::Debugger>::Get();
  debugger.Output(wide);
  debugger.Output(u"\n");
  platform::Seam<platform::MessageBox>::Get().Show(wide, u"Alert", kAlertStyle);
  if (breakAfter != 0) debugger.Break();
}

void CHostBase::AlertAndBreak(uint32_t, uint32_t, uint32_t, const char* text) { Alert(text, 0, 1); }

}  // namespace kivo

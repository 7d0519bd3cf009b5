// MessageBox: the alert line, and MessageBoxW when a desktop can show it.
#include "Platform/MessageBox.h"

#include <windows.h>

#include "Platform/Environment.h"
#include "Platform/Win32/WideText.h"

// windows.h names MessageBoxW after our service.
#undef MessageBox

namespace kivo::platform {
namespace {

class Win32MessageBox final : public MessageBox {
 public:
  void Show(const char16_t* text, const char16_t* caption, uint32_t flags) override {
    WriteAlertLine(text, caption);
    // A log stands in for the box, so that nothing blocks a run that reads it.
    if (FindEnvironmentVariable("KIVO_ALERT_LOG") != nullptr) return;
    MessageBoxW(nullptr, text != nullptr ? AsWide(text) : L"",
                caption != nullptr ? AsWide(caption) : nullptr, flags);
  }
};

}  // namespace

template <>
MessageBox& Seam<MessageBox>::Default() {
  static Win32MessageBox instance;
  return instance;
}

}  // namespace kivo::platform

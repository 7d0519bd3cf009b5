// MessageBox: the alert line, and MessageBoxW when a desktop can show it.
#include "Platform/MessageBox.h"

#include <windows.h>

#include "Platform/Win32/EnvironmentValue.h"
#include "Platform/Win32/WideText.h"

// windows.h names MessageBoxW after our service.
#undef MessageBox

namespace kivo::platform {
namespace {

class Win32MessageBox final : public MessageBox {
 public:
  void Show(const char16_t* text, const char16_t* caption, uint32_t flags) override {
    WriteAlertLine(text, caption);
    // A log stands in for the box, so that nothing blocks a run that reads
    // it. Read with no memory taken: an alert may come when there is none.
    if (!EnvironmentValue("KIVO_ALERT_LOG").Text().empty()) return;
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

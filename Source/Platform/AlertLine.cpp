// AlertLine: the alert stream's line, the same on every system.
#include <new>
#include <string>

#include "Platform/MessageBox.h"
#include "Platform/OutputStream.h"
#include "Platform/TextConversion.h"

namespace kivo::platform {

// Without memory for the line, the alert is not written: it must not
// throw into the alert slot's caller.
void WriteAlertLine(const char16_t* text, const char16_t* caption) {
  std::string line;
  try {
    if (caption != nullptr && *caption != u'\0') {
      line = Utf16ToUtf8(caption);
      line += ": ";
    }
    if (text != nullptr) line += Utf16ToUtf8(text);
    line += '\n';
  } catch (const std::bad_alloc&) {
    return;
  }
  WriteToLogOrStderr("KIVO_ALERT_LOG", line);
}

}  // namespace kivo::platform

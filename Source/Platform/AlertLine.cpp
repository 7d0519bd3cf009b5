// AlertLine: the alert stream's line, the same on every system.
#include <string>

#include "Platform/MessageBox.h"
#include "Platform/OutputStream.h"
#include "Platform/TextConversion.h"

namespace kivo::platform {

void WriteAlertLine(const char16_t* text, const char16_t* caption) {
  std::string line;
  if (caption != nullptr && *caption != u'\0') {
    line = Utf16ToUtf8(caption);
    line += ": ";
  }
  if (text != nullptr) line += Utf16ToUtf8(text);
  line += '\n';
  WriteToLogOrStderr("KIVO_ALERT_LOG", line);
}

}  // namespace kivo::platform

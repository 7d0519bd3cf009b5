// MessageBox: one UTF-8 line on stderr, or appended to $KIVO_ALERT_LOG.
#include "Platform/MessageBox.h"

#include <string>

#include "Platform/OutputStream.h"
#include "Platform/TextConversion.h"

namespace kivo::platform {
namespace {

class AlertStream final : public MessageBox {
 public:
  void Show(const char16_t* text, const char16_t* caption, uint32_t) override {
    std::string line;
    if (caption != nullptr && *caption != u'\0') {
      line = Utf16ToUtf8(caption);
      line += ": ";
    }
    if (text != nullptr) line += Utf16ToUtf8(text);
    line += '\n';
    WriteToLogOrStderr("KIVO_ALERT_LOG", line);
  }
};

}  // namespace

template <>
MessageBox& Seam<MessageBox>::Default() {
  static AlertStream instance;
  return instance;
}

}  // namespace kivo::platform

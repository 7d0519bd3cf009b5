// MessageBox: one UTF-8 line on stderr, or appended to $KIVO_ALERT_LOG.
#include "Platform/MessageBox.h"

namespace kivo::platform {
namespace {

class AlertStream final : public MessageBox {
 public:
  void Show(const char16_t* text, const char16_t* caption, uint32_t) override {
    WriteAlertLine(text, caption);
  }
};

}  // namespace

template <>
MessageBox& Seam<MessageBox>::Default() {
  static AlertStream instance;
  return instance;
}

}  // namespace kivo::platform

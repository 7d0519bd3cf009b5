// MessageBox: alerts, written to the alert stream as one line.
#pragma once

#include <cstdint>

#include "Platform/Seam.h"

namespace kivo::platform {

class MessageBox {
 public:
  // Writes "caption: text" (the text alone when the caption is null or
  // empty) as one line to stderr, or appends it to $KIVO_ALERT_LOG. Does
  // not block. `flags` carries the device's style bits and is informative.
  virtual void Show(const char16_t* text, const char16_t* caption, uint32_t flags) = 0;

 protected:
  ~MessageBox() = default;
};

// The alert stream every system keeps: "caption: text" (the text alone
// when the caption is null or empty) as one UTF-8 line on stderr, or
// appended to $KIVO_ALERT_LOG.
void WriteAlertLine(const char16_t* text, const char16_t* caption);

}  // namespace kivo::platform

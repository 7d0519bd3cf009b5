// RecordingAlerts: a message box and debugger that keep what they are given.
#pragma once

#include <string>
#include <vector>

#include "Platform/Debugger.h"
#include "Platform/MessageBox.h"

namespace kivo::test {

class RecordingAlerts final : public platform::MessageBox, public platform::Debugger {
 public:
  void Show(const char16_t* text, const char16_t* caption, uint32_t flags) override {
    shown.push_back(text);
    captions.push_back(caption);
    style = flags;
  }
  void Output(const char16_t* text) override { output += text; }
  void Break() override { output += u"<break>"; }

  std::vector<std::u16string> shown, captions;
  std::u16string output;
  uint32_t style = 0;
};

// Installs the recorder as both services for its lifetime.
class ScopedRecordingAlerts {
 public:
  RecordingAlerts alerts;

 private:
  platform::ScopedSeam<platform::MessageBox> box_{alerts};
  platform::ScopedSeam<platform::Debugger> debugger_{alerts};
};

}  // namespace kivo::test

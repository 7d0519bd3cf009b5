// RegistrationPass: the mode, library and module of the library registration under way.
#pragma once

#include <cstdint>

#include "kivo/Types.h"

namespace kivo {

// What RegisterModule and RegisterClass act for. Outside a pass it keeps the
// values of the last one, so a call made between passes acts in that pass's
// mode and for its module.
class RegistrationPass {
 public:
  // A new pass over `library`: nonzero `mode` registers, 0 unregisters. No
  // module is named yet.
  void Begin(int8_t mode, void* library) {
    mode_ = mode;
    library_ = library;
    hasModule_ = false;
  }
  [[nodiscard]] int8_t Mode() const { return mode_; }
  [[nodiscard]] bool Registers() const { return mode_ != 0; }
  [[nodiscard]] void* Library() const { return library_; }

  // The module of the pass's last RegisterModule, or null. A copy: the
  // module's own identifier may not outlive the pass (or its library).
  [[nodiscard]] const GUID* ModuleId() const { return hasModule_ ? &moduleId_ : nullptr; }
  void NameModule(const GUID& moduleId) {
    moduleId_ = moduleId;
    hasModule_ = true;
  }

 private:
  int8_t mode_ = 0;
  bool hasModule_ = false;
  GUID moduleId_{};
  void* library_ = nullptr;
};

}  // namespace kivo

// RegistrySandbox: a private copy of the registry for a scan that must change nothing.
#pragma once

#include <string>

namespace kivo::tool {

// While it lives, the library works on a copy of the registry in a
// temporary folder ($KIVO_REGISTRY points there); the real file is only
// read. The copy goes through .reg text, the registry's own export, so it
// is a consistent moment of the file.
class RegistrySandbox {
 public:
  RegistrySandbox() = default;
  RegistrySandbox(const RegistrySandbox&) = delete;
  RegistrySandbox& operator=(const RegistrySandbox&) = delete;
  ~RegistrySandbox();

  // Copies the registry (none when its file does not exist) and switches to
  // the copy. False, with the reason, when it cannot.
  [[nodiscard]] bool Enter(std::string* reason);

 private:
  std::string original_;
  std::string folder_;
  std::string copy_;  // what $KIVO_REGISTRY names while it lives
};

}  // namespace kivo::tool

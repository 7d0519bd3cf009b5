// HostAccess: a white-box test's one way into the host's parts.
#pragma once

#include "host/Host.h"

namespace kivo {

// The host keeps its parts private; this is the friend it names for tests,
// so that a test drives a part through the part's own interface.
class HostAccess {
 public:
  static ModuleTable& Modules(CHost& host) { return host.modules; }
  static RegistrationPass& Registration(CHost& host) { return host.registration; }
  static ClassDeclarations& Declarations(CHost& host) { return host.classDeclarations; }
};

}  // namespace kivo

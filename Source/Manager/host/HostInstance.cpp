// HostInstance: gHOST and its lifetime lock.
#include "host/HostInstance.h"

namespace kivo {

CHost* gHOST = nullptr;

std::recursive_mutex& HostLifetimeMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

}  // namespace kivo

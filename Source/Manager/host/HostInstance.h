// HostInstance: the process's one host and the lock over its creation and end.
#pragma once

#include <mutex>

namespace kivo {

class CHost;

// The process's host, or null while none exists. Holds no reference.
extern CHost* gHOST;

// Held while gHOST is tested and created, and while a host's count reaches
// 0 and it is destroyed. Recursive: a final release may release objects
// that acquire and release the host again.
std::recursive_mutex& HostLifetimeMutex();

}  // namespace kivo

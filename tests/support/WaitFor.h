// WaitFor: polls a condition that another process makes true.
#pragma once

#include <chrono>
#include <thread>

namespace kivo::test {

// Whether `done` holds within `limit`, asked every 10 ms.
template <class Condition>
bool WaitFor(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  for (auto end = std::chrono::steady_clock::now() + limit; !done();) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace kivo::test

// OnThreads: one body run on several threads at once.
#pragma once

#include <thread>
#include <vector>

namespace kivo::test {

// Runs `body(index)` for index 0 to count - 1, each on a thread of its own,
// and returns when all have ended.
template <class Body>
void OnThreads(int count, Body body) {
  std::vector<std::thread> threads;
  for (int index = 0; index < count; ++index) threads.emplace_back(body, index);
  for (std::thread& thread : threads) thread.join();
}

}  // namespace kivo::test

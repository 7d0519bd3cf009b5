// ComThread: COM initialised in the calling thread for a scope, where the
// system's class objects come from ole32: it answers a thread that has not
// initialised COM with CO_E_NOTINITIALIZED. Elsewhere there is nothing to
// initialise.
#pragma once

namespace kivo::test {

class ScopedComThread {
 public:
#ifdef _WIN32
  ScopedComThread();
  ~ScopedComThread();
#else
  ScopedComThread() = default;
#endif
  ScopedComThread(const ScopedComThread&) = delete;
  ScopedComThread& operator=(const ScopedComThread&) = delete;

 private:
  [[maybe_unused]] bool initialised_ = false;
};

}  // namespace kivo::test

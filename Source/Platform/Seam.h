// Seam: the one place a platform service can be replaced, for tests.
#pragma once

namespace kivo::platform {

// Each service is an interface with a POSIX implementation; code reaches it
// through Seam<Service>::Get(). A test installs its own implementation for
// what must not be touched for real (the clock, a blocking message box).
template <class Service>
class Seam {
 public:
  static Service& Get() { return installed != nullptr ? *installed : Default(); }
  // The replacement a test installed, or null: for a service whose default
  // is called inline where it is used.
  static Service* Replacement() { return installed; }
  // Returns the implementation installed before; null restores the default.
  static Service* Install(Service* replacement) {
    Service* previous = installed;
    installed = replacement;
    return previous;
  }

 private:
  // Defined by the service's POSIX implementation file.
  static Service& Default();
  static inline Service* installed = nullptr;
};

// Installs a replacement for the lifetime of the scope.
template <class Service>
class ScopedSeam {
 public:
  explicit ScopedSeam(Service& replacement) : previous_(Seam<Service>::Install(&replacement)) {}
  ~ScopedSeam() { Seam<Service>::Install(previous_); }
  ScopedSeam(const ScopedSeam&) = delete;
  ScopedSeam& operator=(const ScopedSeam&) = delete;

 private:
  Service* previous_;
};

}  // namespace kivo::platform

// StringOwner: what a string object needs of the host that made it.
#pragma once

namespace kivo {

class CStringFactory;

// The host as its strings see it: the factory they come from and return
// to. Null when the host could not allocate one; it then makes no strings.
class StringOwner {
 public:
  CStringFactory* stringFactory = nullptr;
};

}  // namespace kivo

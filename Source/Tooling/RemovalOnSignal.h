// RemovalOnSignal: a temporary folder removed also when a signal ends the program.
#pragma once

#include <string>
#include <vector>

namespace kivo::platform {

// While it lives, a signal that would end the program (a closed pipe, an
// interrupt, a hangup, a termination request) first deletes the files
// `names` inside `folder` and then the folder, and the program then ends
// of that signal as it would have. A signal the program was started
// ignoring stays ignored. One at a time.
class RemovalOnSignal {
 public:
  RemovalOnSignal(const std::string& folder, const std::vector<std::string>& names);
  ~RemovalOnSignal();
  RemovalOnSignal(const RemovalOnSignal&) = delete;
  RemovalOnSignal& operator=(const RemovalOnSignal&) = delete;

 private:
  std::vector<std::string> files_;
  std::string folder_;
};

}  // namespace kivo::platform

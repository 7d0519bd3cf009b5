// EnvironmentValue: a variable's wide value, read with no memory from the
// C++ runtime when the name and the value fit the buffers it carries.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kivo::platform {

// GetEnvironmentVariableW: the process's block, which every setter in the
// process updates, whichever C runtime it came through. The lookups made
// before every operation, and alerts written when memory has run out, need
// nothing from the heap for the paths they carry.
class EnvironmentValue {
 public:
  // `name` in UTF-8.
  explicit EnvironmentValue(const char* name);
  EnvironmentValue(const EnvironmentValue&) = delete;
  EnvironmentValue& operator=(const EnvironmentValue&) = delete;

  // Empty when the variable is unset or empty.
  [[nodiscard]] std::wstring_view Text() const { return {text_, length_}; }
  // NUL-terminated.
  [[nodiscard]] const wchar_t* CString() const { return text_; }

 private:
  // A path of the usual length, several times over.
  static constexpr int kUnits = 1024;

  wchar_t nameBuffer_[kUnits];
  std::wstring longName_;
  wchar_t valueBuffer_[kUnits];
  std::wstring longValue_;
  const wchar_t* text_ = L"";
  size_t length_ = 0;
};

}  // namespace kivo::platform

// EnvironmentValue: MultiByteToWideChar and GetEnvironmentVariableW into the
// buffers, the heap only for what does not fit.
#include "Platform/Win32/EnvironmentValue.h"

namespace kivo::platform {
namespace {

const wchar_t* WideName(const char* name, wchar_t* buffer, int units, std::wstring* longName) {
  if (MultiByteToWideChar(CP_UTF8, 0, name, -1, buffer, units) > 0) return buffer;
  const int needed = MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0);
  if (needed <= 0) return L"";
  longName->resize(static_cast<size_t>(needed));
  MultiByteToWideChar(CP_UTF8, 0, name, -1, longName->data(), needed);
  return longName->c_str();
}

}  // namespace

EnvironmentValue::EnvironmentValue(const char* name) {
  const wchar_t* wideName = WideName(name, nameBuffer_, kUnits, &longName_);
  DWORD length = GetEnvironmentVariableW(wideName, valueBuffer_, kUnits);
  // Unset reads as 0; a value that fits, as its length; a longer one, as
  // the room it needs, which another thread may change before the next call.
  if (length < static_cast<DWORD>(kUnits)) {
    valueBuffer_[length] = L'\0';
    text_ = valueBuffer_;
    length_ = length;
    return;
  }
  while (length > longValue_.size()) {
    longValue_.resize(length);
    length =
        GetEnvironmentVariableW(wideName, longValue_.data(), static_cast<DWORD>(longValue_.size()));
    if (length < longValue_.size()) {
      longValue_.resize(length);
      text_ = longValue_.c_str();
      length_ = length;
      return;
    }
  }
}

}  // namespace kivo::platform

// Environment: the process's wide environment, in UTF-8. The C runtime's
// narrow one is in the ANSI code page, which turns a path in any other
// script into '?'s.
#include "Platform/Environment.h"

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <new>

#include "Platform/TextConversion.h"
#include "Platform/Win32/EnvironmentValue.h"
#include "Platform/Win32/WideText.h"

// windows.h names SetEnvironmentVariableW after our function.
#undef SetEnvironmentVariable

namespace kivo::platform {
namespace {

// Every value once read, in UTF-8, for the process's life: a caller may hold
// one on one thread while another thread sees the variable change, so none
// is ever freed. There are as many as the distinct values the variables
// took; a value read before is found with no memory taken. Never destroyed
// either, so that a lookup made while the process ends still works.
const char* KeptValue(std::wstring_view value) {
  struct Kept {
    std::mutex mutex;
    std::map<std::wstring, std::string, std::less<>> values;
  };
  static Kept& kept = *new Kept;
  const std::lock_guard lock(kept.mutex);
  auto found = kept.values.find(value);
  if (found == kept.values.end()) {
    const std::u16string_view units(reinterpret_cast<const char16_t*>(value.data()), value.size());
    found = kept.values.emplace(std::wstring(value), Utf16ToUtf8(units)).first;
  }
  return found->second.c_str();
}

}  // namespace

const char* FindEnvironmentVariable(const char* name) {
  const EnvironmentValue value(name);
  return value.Text().empty() ? nullptr : KeptValue(value.Text());
}

bool SetEnvironmentVariable(const char* name, const std::string& value) {
  // _wputenv_s keeps the C runtime's and the process's in step; an empty
  // value removes the variable here, which readers take alike.
  try {
    return _wputenv_s(AsWide(Utf8ToUtf16(name).c_str()), AsWide(Utf8ToUtf16(value).c_str())) == 0;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace kivo::platform

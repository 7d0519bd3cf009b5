// ParseGuidText against the C library's wcstoul, which states the same rule another way.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "registry/GuidText.h"

namespace {

// wcstoul base 16 of `text` (ending at a NUL); false when nothing converts.
// `fits` is false when the C library saturated a value too long for it.
bool Convert(const wchar_t* text, const wchar_t** end, uint32_t* value, bool* fits) {
  wchar_t* stop = nullptr;
  errno = 0;
  unsigned long number = std::wcstoul(text, &stop, 16);
  *fits = errno != ERANGE;
  *end = stop;
  *value = static_cast<uint32_t>(number);
  return stop != text;
}

[[noreturn]] void Disagree(const char* what) {
  std::fprintf(stderr, "ParseGuidText disagrees with wcstoul: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
  // The helper's text never holds a NUL (it is read up to the first one).
  text = text.substr(0, text.find(u'\0'));

  GUID before;
  std::memset(&before, 0x5A, sizeof before);
  GUID parsed = before;
  uint32_t result = kivo::ParseGuidText(text, &parsed);
  if (text.size() < 36) {
    if (result != kivo::kInvalidGuidText) Disagree("short text accepted");
    if (!(parsed == before)) Disagree("short text changed the destination");
    return 0;
  }
  if (result != 0) Disagree("long text refused");

  std::wstring wide(text.begin(), text.end());
  // "%lx-%hx-%hx": each field as wcstoul reads it, a hyphen between.
  GUID expected = before;
  const wchar_t* at = wide.c_str();
  uint32_t value = 0;
  bool fits = true, checkData1 = true, checkData2 = true, checkData3 = true;
  const wchar_t* end = nullptr;
  if (Convert(at, &end, &value, &fits)) {
    expected.Data1 = value;
    checkData1 = fits;
    if (*end == L'-' && Convert(end + 1, &end, &value, &fits)) {
      expected.Data2 = static_cast<uint16_t>(value);
      checkData2 = fits;
      if (*end == L'-' && Convert(end + 1, &end, &value, &fits)) {
        expected.Data3 = static_cast<uint16_t>(value);
        checkData3 = fits;
      }
    }
  }
  if (checkData1 && parsed.Data1 != expected.Data1) Disagree("Data1");
  if (checkData2 && parsed.Data2 != expected.Data2) Disagree("Data2");
  if (checkData3 && parsed.Data3 != expected.Data3) Disagree("Data3");

  // From index 19: hyphens skipped, each other character and the next read
  // as one two-character text.
  size_t filled = 0;
  for (size_t i = 19; i < wide.size() && filled < 8;) {
    if (wide[i] == L'-') {
      ++i;
      continue;
    }
    wchar_t pair[3] = {wide[i], i + 1 < wide.size() ? wide[i + 1] : L'\0', L'\0'};
    expected.Data4[filled++] = static_cast<uint8_t>(std::wcstoul(pair, nullptr, 16));
    i += 2;
  }
  if (std::memcmp(parsed.Data4, expected.Data4, 8) != 0) Disagree("Data4");
  return 0;
}

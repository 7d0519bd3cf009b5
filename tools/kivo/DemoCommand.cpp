// kivo demo: what the library does so far: a host, its version, a few strings.
#include <cstdio>
#include <string>

#include "Command.h"
#include "Platform/TextConversion.h"
#include "kivo/Kivo.h"

namespace kivo::tool {
namespace {

// The string's characters as UTF-8, and its storage width.
void ShowString(const char* label, IString* string) {
  const void* text = nullptr;
  uint8_t isWide = 0;
  string->GetBuffer(&text, &isWide);
  uint32_t length = string->GetLength();
  std::u16string characters(length, u'\0');
  if (isWide != 0) {
    characters.assign(static_cast<const char16_t*>(text), length);
  } else {
    platform::NarrowToWide(characters.data(), static_cast<const char*>(text), length);
  }
  std::printf("  %-26s \"%s\" (%u characters, %s storage)\n", label,
              platform::Utf16ToUtf8(characters).c_str(), length, isWide != 0 ? "16-bit" : "8-bit");
}

int Fail(const char* what, HRESULT result) {
  std::fprintf(stderr, "kivo demo: %s failed (0x%08X)\n", what, static_cast<unsigned>(result));
  return 1;
}

int RunDemo(std::span<char*>) {
  IHost* host = nullptr;
  HRESULT result = GetHost(&host);
  if (FAILED(result)) return Fail("GetHost", result);

  uint32_t major = 0, minor = 0, build = 0;
  IString* version = nullptr;
  result = host->GetVersion(&major, &minor, &build, &version);
  if (FAILED(result)) {
    host->Release();
    return Fail("GetVersion", result);
  }
  std::printf("Kivo host %u.%u.%u\n", major, minor, build);
  ShowString("version text:", version);
  version->Release();

  std::printf("Strings:\n");
  IString* narrow = nullptr;
  IString* latin = nullptr;
  IString* wide = nullptr;
  result = host->CreateNarrowString("Hello, Kivo", &narrow);
  if (SUCCEEDED(result)) result = host->CreateWideString(u"caf\u00E9 cr\u00E8me", &latin);
  if (SUCCEEDED(result)) result = host->CreateWideString(u"\u263A smile", &wide);
  if (SUCCEEDED(result)) {
    ShowString("narrow text:", narrow);
    ShowString("16-bit text, Latin-1:", latin);
    ShowString("16-bit text, U+263A:", wide);
    result = narrow->SetChar(5, 0x2192);
    if (SUCCEEDED(result)) ShowString("after SetChar(5, U+2192):", narrow);
  }
  for (IString* string : {narrow, latin, wide}) {
    if (string != nullptr) string->Release();
  }
  host->Release();
  return FAILED(result) ? Fail("string creation", result) : 0;
}

const CommandRegistration registration{{
    "demo",
    "show a host, its version and a few strings",
    "usage: kivo demo\n\nCreates a host, prints its version and makes a few strings,\n"
    "showing the width each one is stored in.\n",
    RunDemo,
}};

}  // namespace
}  // namespace kivo::tool

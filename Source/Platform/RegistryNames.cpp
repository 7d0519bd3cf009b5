// RegistryNames: how key and value names compare, on every system.
#include <string_view>

#include "Platform/Registry.h"

namespace kivo::platform {

// Folds one UTF-16 unit at a time by fixed ranges, without regard to locale, so SameName can
// compare equal-length names unit by unit.
char16_t FoldNameCase(char16_t c) {
  if (c < 0x80) return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 0x20);
  if (c == 0xFF) return 0x178;
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return char16_t(c & ~1u);
  // Here capitals are odd, unlike the ranges above: 0x13A folds to 0x139.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
    return (c & 1u) != 0 ? c : char16_t(c - 1);
  }
  // Final sigma shares sigma's capital; subtracting 0x20 would give 0x3A2, not 0x3A3.
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? char16_t(0x3A3) : char16_t(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return char16_t(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return char16_t(c - 0x50);
  return c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldNameCase(a[i]) != FoldNameCase(b[i])) return false;
  }
  return true;
}

}  // namespace kivo::platform

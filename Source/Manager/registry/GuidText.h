// GuidText: identifiers as registry text ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}") and back.
#pragma once

#include <cstdint>
#include <string_view>

#include "kivo/Types.h"

namespace kivo {

// The platform's RPC_S_INVALID_STRING_UUID: the text is too short.
inline constexpr uint32_t kInvalidGuidText = 1705;

// 38 characters: braces, upper-case digits, hyphens. NUL-terminated.
struct GuidText {
  static constexpr size_t kLength = 38;
  char16_t text[kLength + 1];

  [[nodiscard]] const char16_t* c_str() const { return text; }
  [[nodiscard]] std::u16string_view view() const { return {text, kLength}; }
};

// StringFromGUID2.
[[nodiscard]] GuidText GuidToText(const GUID& id);

// Reads text without braces, at least 36 characters long (else
// kInvalidGuidText and the destination is left alone); otherwise 0, even
// for text that is not an identifier. The first three fields are scanned
// as "%lx-%hx-%hx" with a 32-bit long: the scan stops at the first field
// that does not convert or hyphen that is missing, and unscanned fields
// keep their values; digits beyond the width wrap. From index 19 on, each
// hyphen is skipped and each other character and the one after it are read
// as one byte, as wcstoul base 16 reads them (low 8 bits), until 8 bytes or
// the end of the text.
[[nodiscard]] uint32_t ParseGuidText(std::u16string_view text, GUID* destination);

}  // namespace kivo

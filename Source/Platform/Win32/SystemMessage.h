// SystemMessage: the system's own words for an error code.
#pragma once

#include <cstdint>
#include <string>

namespace kivo::platform {

// FormatMessageW's text for a system error code, as UTF-8 without the
// line end; "error N" when the system has no text for it.
[[nodiscard]] std::string SystemMessage(uint32_t code);

}  // namespace kivo::platform

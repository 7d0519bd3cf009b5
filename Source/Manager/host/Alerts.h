// Alerts: a message box echoed to the debugger, with an optional break.
#pragma once

#include <cstdint>

namespace kivo {

// `text` is 16-bit when isWide is nonzero, else 8-bit. Without a text there
// is nothing to show, and no break; nor is there when no memory is left
// for the 16-bit form of an 8-bit text.
void ShowAlert(const void* text, int8_t isWide, int8_t breakAfter);

}  // namespace kivo

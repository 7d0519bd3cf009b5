// WineProbe: whether the program runs under Wine, where some of the
// system's answers differ from Windows' own.
#pragma once

namespace kivo::test {

// Wine's ntdll exports wine_get_version; Windows' does not.
bool RunsUnderWine();

}  // namespace kivo::test

// ReadOnlyKeyProbe: a key of the system registry that its users may only read.
#pragma once

#include <string>

namespace kivo::test {

// Creates HKEY_CURRENT_USER\`path` with the text value `name` = `text`, then
// lets everyone read it and no one write it. False when any step fails.
bool MakeReadOnlyKey(const std::wstring& path, const std::wstring& name, const std::wstring& text);

// Gives the key its writers back and deletes it with what it holds.
void RemoveReadOnlyKey(const std::wstring& path);

}  // namespace kivo::test

// MappingProbe: reads a named mapping as any other process would.
#pragma once

#include <cstdint>
#include <string>

namespace kivo::test {

// The pointer-size value at the start of the mapping called `name`; false
// when no mapping has that name.
bool ReadNamedPointer(const std::wstring& name, uintptr_t* value);

}  // namespace kivo::test

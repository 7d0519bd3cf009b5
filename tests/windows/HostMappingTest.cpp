// The host is published in a paging-file mapping named by the process id.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "HostTest.h"
#include "MappingProbe.h"

// Checks that the host's address can be read back through a mapping named by this process's id;
// the id function is declared by hand because windows.h would clash with the library's own GUID
// and HRESULT.
extern "C" __declspec(dllimport) unsigned long __stdcall GetCurrentProcessId();

namespace kivo::test {
namespace {

std::wstring MappingName(unsigned long processId) {
  wchar_t digits[16];
  // Process id 4660 gives "1234", without prefix or padding.
  std::swprintf(digits, 16, L"%lx", processId);
  return digits;
}

class HostMapping : public HostTest {};

TEST_F(HostMapping, NamesTheProcessInLowerCaseHexAndHoldsTheHost) {
  uintptr_t published = 0;
  ASSERT_TRUE(ReadNamedPointer(MappingName(GetCurrentProcessId()), &published));
  EXPECT_EQ(published, reinterpret_cast<uintptr_t>(host));
}

TEST_F(HostMapping, NoOtherProcessIdNamesOne) {
  uintptr_t published = 0;
  EXPECT_FALSE(ReadNamedPointer(MappingName(GetCurrentProcessId() + 4), &published));
}

}  // namespace
}  // namespace kivo::test

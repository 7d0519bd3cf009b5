// OutputStream: the log opened by its wide name and written at its end under
// a lock. Appending alone does not keep writers apart: the C runtime's "a"
// mode seeks to the end and then writes, and so does Wine for
// FILE_APPEND_DATA, so two processes at once could write over each other.
#include "Platform/OutputStream.h"

#include <windows.h>

#include <new>

#include "Platform/Win32/EnvironmentValue.h"

namespace kivo::platform {
namespace {

// A byte far beyond any log's end, locked by each writer: readers of the
// log's own bytes are never held up.
OVERLAPPED WritersLock() {
  OVERLAPPED lock{};
  lock.Offset = 0xFFFFFFFEu;
  lock.OffsetHigh = 0x7FFFFFFFu;
  return lock;
}

void WriteAtTheEnd(HANDLE file, std::string_view bytes) {
  OVERLAPPED lock = WritersLock();
  // Without locks (some network shares) the bytes still go, unguarded.
  const bool locked = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &lock) != 0;
  // A pipe or another device has no end to seek to: it takes the bytes as
  // they come.
  SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END);
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) break;
    bytes.remove_prefix(written);
  }
  if (locked) UnlockFileEx(file, 0, 1, 0, &lock);
}

}  // namespace

bool AppendToLogNamedBy(const char* variable, std::string_view bytes) {
  HANDLE file = INVALID_HANDLE_VALUE;
  try {
    const EnvironmentValue path(variable);
    if (path.Text().empty()) return false;
    file = CreateFileW(path.CString(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  } catch (const std::bad_alloc&) {
    // Only a name or path too long for the stack takes memory.
    return false;
  }
  if (file == INVALID_HANDLE_VALUE) return false;
  WriteAtTheEnd(file, bytes);
  CloseHandle(file);
  return true;
}

}  // namespace kivo::platform

// WholeFile: read to the end; a new file beside the old one, written, flushed and moved over it.
#include "Tooling/WholeFile.h"

#include <windows.h>

#include <string>

#include "Platform/TextConversion.h"
#include "Tooling/RandomBytes.h"
#include "Tooling/SystemError.h"

namespace kivo::platform {
namespace {

// Reads a file or standard input whole, and writes a file by building a temporary one beside it
// and moving that over the target. In the replacement each step runs only if the one before
// succeeded, and a failure at any of them deletes the temporary. Errors go through Fail, which
// reads the thread's last system error.
std::u16string Wide(const std::string& path) { return Utf8ToUtf16(path); }
// The pointer borrows from `text`. A temporary passed in by a caller lives until the end of the
// full expression, long enough for the system call.
const wchar_t* AsWide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// The result is false in every case, so callers can return it or chain it after ||.
bool Fail(const std::string& what, const std::string& path, std::string* reason) {
  *reason = what + " " + path + ": " + SystemErrorText(LastSystemError());
  return false;
}

// WriteFile takes a 32-bit count, hence pieces of at most 1 GiB. Moving on by `written`, not
// `chunk`, lets a short write continue where it stopped.
bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* reason) {
  const bool standardInput = path == "-";
  HANDLE file = standardInput ? GetStdHandle(STD_INPUT_HANDLE)
                              : CreateFileW(AsWide(Wide(path)), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // GetStdHandle gives null when the process has no such handle, CreateFileW gives
  // INVALID_HANDLE_VALUE on failure.
  if (file == INVALID_HANDLE_VALUE || file == nullptr) return Fail("cannot open", path, reason);
  // Cleared only once the file is open; a failed open leaves the caller's string as it was, a
  // failed read leaves the part read so far.
  bytes->clear();
  char chunk[65536];
  bool done = true;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      // A pipe whose writer has gone has simply ended.
      if (GetLastError() == ERROR_BROKEN_PIPE) break;
      done = Fail("cannot read", standardInput ? "standard input" : path, reason);
      break;
    }
    if (got == 0) break;
    bytes->append(chunk, got);
  }
  // The standard input handle belongs to the process and stays open.
  if (!standardInput) CloseHandle(file);
  return done;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* reason) {
  DWORD attributes = GetFileAttributesW(AsWide(Wide(path)));
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
    HANDLE device = CreateFileW(AsWide(Wide(path)), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE) return Fail("cannot open", path, reason);
    bool written = WriteAll(device, bytes);
    CloseHandle(device);
    return written || Fail("cannot write", path, reason);
  }
  // A name nobody holds, created exclusively, so nothing planted is followed.
  unsigned char random[8];
  if (!FillRandomBytes(random, sizeof random)) return Fail("cannot name a file in", path, reason);
  std::string temporary = FolderOf(path) + "/.kivo-";
  // One hex digit from the low four bits of each byte: 0xa7 adds "7", and eight bytes make eight
  // digits.
  for (unsigned char byte : random) temporary += "0123456789abcdef"[byte & 15];
  HANDLE file = CreateFileW(AsWide(Wide(temporary)), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return Fail("cannot create a temporary file in", FolderOf(path), reason);
  }
  bool done = WriteAll(file, bytes) || Fail("cannot write", temporary, reason);
  done = done && (FlushFileBuffers(file) || Fail("cannot write", temporary, reason));
  // Closed before the move: opened without sharing, the file could not be renamed while this
  // handle is open.
  CloseHandle(file);
  done = done && (MoveFileExW(AsWide(Wide(temporary)), AsWide(Wide(path)),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
                  Fail("cannot replace", path, reason));
  if (!done) DeleteFileW(AsWide(Wide(temporary)));
  return done;
}

}  // namespace kivo::platform

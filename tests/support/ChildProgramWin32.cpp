// ChildProgramWin32: CreateProcessW with the streams on inheritable file
// handles, apart from the library's headers, which define GUID, HRESULT
// and IUnknown as windows.h does.
#include <windows.h>

#include "ChildProgramStart.h"

namespace kivo::test {
namespace {

// Starts a child from one quoted command line with its standard streams on files, and later waits
// for it or terminates it. StartToFiles hands the process handle to the caller as the Child.
// WaitForChild leaves that handle open only when it returns kStillRunning; otherwise it closes it,
// as KillChild does, and the Child must not be used again.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  // Without an output buffer the call returns the size needed; the explicit length means no NUL is
  // counted.
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// `text` as one argument of a command line, as the C runtime splits them:
// backslashes count only before a quote, doubled there and before the
// closing one.
std::wstring QuoteArgument(const std::wstring& text) {
  // Quoted even when not needed, so that an empty argument or one with spaces stays one argument.
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : text) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // One backslash before a quote becomes 1 * 2 + 1 = 3, then the quote; the one in C:\x stays
    // single.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // A trailing backslash is doubled, or it would escape the closing quote.
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

class InheritedFile {
 public:
  InheritedFile(const std::filesystem::path& file, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    handle_ = CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                          disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  ~InheritedFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  InheritedFile(const InheritedFile&) = delete;
  InheritedFile& operator=(const InheritedFile&) = delete;

  [[nodiscard]] HANDLE handle() const { return handle_; }
  [[nodiscard]] bool open() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

}  // namespace

Child StartToFiles(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::filesystem::path& folder, const std::filesystem::path& out,
                   const std::filesystem::path& err) {
  const InheritedFile input(L"NUL", GENERIC_READ, OPEN_EXISTING);
  const InheritedFile output(out, GENERIC_WRITE, CREATE_ALWAYS);
  const InheritedFile errors(err, GENERIC_WRITE, CREATE_ALWAYS);
  if (!input.open() || !output.open() || !errors.open()) return -1;
  // CreateProcessW may write into the command line, so it needs a mutable buffer.
  std::wstring commandLine = QuoteArgument(program.wstring());
  for (const std::string& arg : args) commandLine += L" " + QuoteArgument(Wide(arg));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.handle();
  startup.hStdOutput = output.handle();
  startup.hStdError = errors.handle();
  PROCESS_INFORMATION process{};
  // TRUE lets the child inherit the three file handles; this process's own copies close when the
  // function returns.
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    return -1;
  }
  CloseHandle(process.hThread);
  return reinterpret_cast<Child>(process.hProcess);
}

int WaitForChild(Child child, int milliseconds) {
  const auto process = reinterpret_cast<HANDLE>(child);
  const DWORD waited =
      WaitForSingleObject(process, milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds));
  if (waited == WAIT_TIMEOUT) return kStillRunning;
  DWORD code = static_cast<DWORD>(-1);
  if (waited != WAIT_OBJECT_0 || !GetExitCodeProcess(process, &code)) {
    code = static_cast<DWORD>(-1);
  }
  CloseHandle(process);
  return static_cast<int>(code);
}

void KillChild(Child child) {
  const auto process = reinterpret_cast<HANDLE>(child);
  // Termination is only requested here; the wait makes sure the process is gone before the handle
  // is closed.
  TerminateProcess(process, 1);
  WaitForSingleObject(process, INFINITE);
  CloseHandle(process);
}

}  // namespace kivo::test

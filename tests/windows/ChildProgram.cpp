// ChildProgram: CreateProcessW with one pipe for both output streams, apart
// from the library's headers, which define GUID and HRESULT as windows.h does.
#include "ChildProgram.h"

#include <windows.h>

namespace kivo::test {

// Quotes single arguments and runs a finished command line, gathering what the child prints. A
// caller quotes each part, joins them with blanks and passes the result on. The child's two output
// streams share one pipe, which is read to its end before the exit code is fetched.
std::wstring QuoteArgument(const std::wstring& text) {
  // Backslashes count only before a quote: doubled there, and before the closing one.
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : text) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // One backslash before a quote becomes three: two stand for itself, the third escapes the
    // quote.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

ProgramRun RunProgram(const std::wstring& commandLine) {
  ProgramRun run;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return run;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  HANDLE noInput = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               &inheritable, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = noInput;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into this buffer, so it gets a copy.
  std::wstring mutableLine = commandLine;
  bool started = CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                nullptr, &startup, &process) != FALSE;
  // While this copy stays open, the reads below never see the pipe's end.
  CloseHandle(writeEnd);
  if (noInput != INVALID_HANDLE_VALUE) CloseHandle(noInput);
  if (started) {
    char chunk[4096];
    DWORD got = 0;
    // Read before waiting: a child facing a full pipe would block and never exit.
    while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0) {
      run.output.append(chunk, got);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(readEnd);
  return run;
}

}  // namespace kivo::test

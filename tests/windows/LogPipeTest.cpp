// A log named by $KIVO_ALERT_LOG may be a pipe (or another device), which
// has no end to seek to: it takes the alert as it comes, as a FIFO does on
// other systems.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

#include "Platform/MessageBox.h"
#include "TestEnvironment.h"

namespace kivo::test {
namespace {

TEST(LogPipe, APipeNamedAsTheAlertLogGetsTheAlert) {
  const std::string name = "\\\\.\\pipe\\kivo-alert-log-" + std::to_string(GetCurrentProcessId());
  HANDLE pipe = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                 0, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE) << GetLastError();
  std::string received;
  std::thread reader([pipe, &received] {
    // The writer may have come, written and gone before this waits for it:
    // what it wrote is there to read all the same.
    ConnectNamedPipe(pipe, nullptr);
    char buffer[256];
    DWORD count = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &count, nullptr) && count > 0) {
      received.append(buffer, count);
    }
  });
  {
    const ScopedEnvironment variable("KIVO_ALERT_LOG", name);
    platform::WriteAlertLine(u"through the pipe", u"caption");
  }
  // Should the alert never have come through the pipe, a writer of the
  // test's own ends the reader's wait, so the test fails rather than hangs.
  HANDLE late = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (late != INVALID_HANDLE_VALUE) CloseHandle(late);
  reader.join();
  CloseHandle(pipe);
  EXPECT_EQ(received, "caption: through the pipe\n");
}

}  // namespace
}  // namespace kivo::test

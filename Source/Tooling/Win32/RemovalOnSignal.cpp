// RemovalOnSignal: a console control handler that deletes before the process ends.
#include "Tooling/RemovalOnSignal.h"

#include <windows.h>

#include <atomic>
#include <filesystem>

#include "Platform/Files.h"

namespace kivo::platform {
namespace {

struct Removal {
  std::vector<std::wstring> files;
  std::wstring folder;
};
Removal removal;
std::atomic<bool> armed{false};

// Runs on a thread of its own; returning FALSE lets the default handler
// end the process.
BOOL WINAPI RemoveAndEnd(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  if (armed.exchange(false)) {
    for (const std::wstring& file : removal.files) DeleteFileW(file.c_str());
    RemoveDirectoryW(removal.folder.c_str());
  }
  return FALSE;
}

}  // namespace

RemovalOnSignal::RemovalOnSignal(const std::string& folder, const std::vector<std::string>& names)
    : folder_(folder) {
  // The names are UTF-8, which a narrow path would take as the code page's.
  removal.files.clear();
  for (const std::string& name : names) {
    files_.push_back(JoinPath(folder, name));
    removal.files.push_back(std::filesystem::u8path(files_.back()).wstring());
  }
  removal.folder = std::filesystem::u8path(folder).wstring();
  armed = true;
  SetConsoleCtrlHandler(RemoveAndEnd, TRUE);
}

RemovalOnSignal::~RemovalOnSignal() {
  SetConsoleCtrlHandler(RemoveAndEnd, FALSE);
  armed = false;
}

}  // namespace kivo::platform

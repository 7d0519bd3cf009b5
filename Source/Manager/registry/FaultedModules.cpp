// FaultedModules: marks under "Software\Zentrova\FaultedModules", one value per module path.
#include "registry/FaultedModules.h"

#include <cstring>
#include <iterator>
#include <new>

#include "Platform/Files.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "registry/RegistryLayout.h"

namespace kivo {
namespace {

using platform::HKEY_LOCAL_MACHINE;
using platform::kRegSuccess;
using platform::RegistryKey;
using platform::Seam;

// The stamp's size and time, then the process: 20 bytes of REG_BINARY.
struct Mark {
  ModuleStamp stamp;
  uint32_t processId = 0;
};
constexpr uint32_t kMarkSize = 20;

platform::Registry& Registry() { return Seam<platform::Registry>::Get(); }

// The marks' key, open for the scope. Only the platform layer is used, so
// that the tool can list the marks with this file alone.
class MarksKey {
 public:
  explicit MarksKey(bool create) {
    platform::RegistryStatus status =
        create ? Registry().CreateKey(HKEY_LOCAL_MACHINE, kFaultedModulesKey, KEY_ALL_ACCESS, &key_)
               : Registry().OpenKey(HKEY_LOCAL_MACHINE, kFaultedModulesKey, KEY_ALL_ACCESS, &key_);
    if (status != kRegSuccess) key_ = platform::kNoKey;
  }
  ~MarksKey() {
    if (key_ != platform::kNoKey) Registry().CloseKey(key_);
  }
  MarksKey(const MarksKey&) = delete;
  MarksKey& operator=(const MarksKey&) = delete;
  [[nodiscard]] RegistryKey get() const { return key_; }
  [[nodiscard]] explicit operator bool() const { return key_ != platform::kNoKey; }

 private:
  RegistryKey key_ = platform::kNoKey;
};

bool ReadMark(RegistryKey key, const char16_t* path, Mark* mark) {
  uint8_t data[kMarkSize];
  uint32_t size = sizeof data;
  uint32_t type = platform::REG_NONE;
  if (Registry().QueryValue(key, path, &type, data, &size) != kRegSuccess ||
      type != platform::REG_BINARY || size != kMarkSize) {
    return false;
  }
  std::memcpy(&mark->stamp.size, data, 8);
  std::memcpy(&mark->stamp.modified, data + 8, 8);
  std::memcpy(&mark->processId, data + 16, 4);
  return true;
}

// The file as it is now; false when it is gone.
bool CurrentStamp(const char16_t* path, ModuleStamp* stamp) {
  platform::Files& files = Seam<platform::Files>::Get();
  platform::Files::MappedFile file;
  if (!files.Open(path, &file)) return false;
  *stamp = {file.size, file.modified};
  files.Close(&file);
  return true;
}

bool ProcessIsGone(uint32_t processId) {
  return !Seam<platform::Process>::Get().IsRunning(processId);
}

// The marked paths; a name too long for a module path is left out.
HeapVector<HeapU16String> MarkedPaths(RegistryKey key) {
  HeapVector<HeapU16String> paths;
  char16_t name[kPathCapacity + 1];
  for (uint32_t index = 0;; ++index) {
    uint32_t length = std::size(name);
    uint32_t size = 0;
    platform::RegistryStatus status =
        Registry().EnumValue(key, index, name, &length, nullptr, nullptr, &size);
    if (status == platform::kRegMoreData) continue;
    if (status != kRegSuccess) break;
    paths.emplace_back(name, length);
  }
  return paths;
}

// A mark of a process that is gone, for the file as it is now.
bool IsStandingFault(const Mark& mark, const char16_t* path) {
  ModuleStamp now;
  return ProcessIsGone(mark.processId) && CurrentStamp(path, &now) && now == mark.stamp;
}

}  // namespace

void MarkModuleRunning(const char16_t* path, const ModuleStamp& stamp) {
  MarksKey key(true);
  if (!key) return;
  const uint32_t processId = Seam<platform::Process>::Get().ProcessId();
  uint8_t data[kMarkSize];
  std::memcpy(data, &stamp.size, 8);
  std::memcpy(data + 8, &stamp.modified, 8);
  std::memcpy(data + 16, &processId, 4);
  (void)Registry().SetValue(key.get(), path, platform::REG_BINARY, data, sizeof data);
}

void ClearModuleRunning(const char16_t* path) {
  MarksKey key(false);
  if (key) (void)Registry().DeleteValue(key.get(), path);
}

bool ModuleDiedRunning(const char16_t* path, const ModuleStamp& stamp) {
  MarksKey key(false);
  Mark mark;
  return key && ReadMark(key.get(), path, &mark) && mark.stamp == stamp &&
         ProcessIsGone(mark.processId);
}

void ForgetOutdatedFaults() noexcept {
  MarksKey key(false);
  if (!key) return;
  HeapVector<HeapU16String> paths;
  try {
    paths = MarkedPaths(key.get());
  } catch (const std::bad_alloc&) {
    return;
  }
  for (const HeapU16String& path : paths) {
    Mark mark;
    // A mark of a live process is a scan that is running the module now.
    bool keep = ReadMark(key.get(), path.c_str(), &mark) &&
                (!ProcessIsGone(mark.processId) || IsStandingFault(mark, path.c_str()));
    if (!keep) (void)Registry().DeleteValue(key.get(), path.c_str());
  }
}

HeapVector<HeapU16String> FaultedModulePaths() {
  HeapVector<HeapU16String> faulted;
  MarksKey key(false);
  if (!key) return faulted;
  for (HeapU16String& path : MarkedPaths(key.get())) {
    Mark mark;
    if (ReadMark(key.get(), path.c_str(), &mark) && IsStandingFault(mark, path.c_str())) {
      faulted.push_back(std::move(path));
    }
  }
  return faulted;
}

}  // namespace kivo

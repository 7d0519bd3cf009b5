// RegistryFileCopy: the folder by faccessat, SQLite's locks by open file description.
#include "Platform/Posix/Registry/RegistryFileCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace kivo::platform {
namespace {

// SQLite's locks, on bytes of the file's lock page: a reader starting
// takes the pending byte for a moment, then the shared range, which a
// writer needs whole to change the file outside its log.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

// Beyond the coarsest timestamp step of the file systems a registry lies on.
constexpr time_t kSettleSeconds = 2;

std::string FolderOf(const std::string& file) {
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

std::string LogOf(const std::string& file) { return file + "-wal"; }

bool Missing(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) != 0 && errno == ENOENT;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int get() const { return descriptor_; }

 private:
  int descriptor_;
};

enum class Locked { kYes, kBusy, kFailed };

// A lock of the open file description, which no other descriptor's close
// drops; a lock another holds is waited for, as SQLite's busy timeout does.
Locked Lock(int descriptor, short type, off_t start, off_t length, int timeoutMs) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = start;
  range.l_len = length;
  for (int waited = 0; fcntl(descriptor, F_OFD_SETLK, &range) != 0; ++waited) {
    if (errno != EAGAIN && errno != EACCES) return Locked::kFailed;
    if (waited >= timeoutMs) return Locked::kBusy;
    const timespec millisecond = {0, 1'000'000};
    nanosleep(&millisecond, nullptr);
  }
  return Locked::kYes;
}

// The shared lock as SQLite takes it: by way of the pending byte, so that
// a writer waiting for readers to leave is not kept waiting by new ones.
Locked LockShared(int descriptor, int timeoutMs) {
  Locked pending = Lock(descriptor, F_RDLCK, kPendingByte, 1, timeoutMs);
  if (pending != Locked::kYes) return pending;
  Locked shared = Lock(descriptor, F_RDLCK, kSharedFirst, kSharedSize, timeoutMs);
  if (Lock(descriptor, F_UNLCK, kPendingByte, 1, 0) != Locked::kYes) return Locked::kFailed;
  return shared;
}

bool ReadWhole(int descriptor, size_t size, std::vector<uint8_t>* bytes) {
  bytes->resize(size);
  for (size_t done = 0; done < size;) {
    const ssize_t got =
        pread(descriptor, bytes->data() + done, size - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

bool CannotLogBeside(const std::string& file) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  // By the effective ids, which are the ones creating the log would use.
  return faccessat(AT_FDCWD, FolderOf(file).c_str(), W_OK, AT_EACCESS) != 0 &&
         (errno == EACCES || errno == EPERM || errno == EROFS);
}

// The real clock, as the file system's timestamps are.
void RegistryFileStamp::Take(const struct stat& status) {
  status_ = status;
  timespec now{};
  settled_ = clock_gettime(CLOCK_REALTIME, &now) == 0 &&
             now.tv_sec - status_.st_ctim.tv_sec > kSettleSeconds;
}

bool RegistryFileStamp::Changed(const std::string& file) const {
  struct stat now {};
  if (!settled_ || stat(file.c_str(), &now) != 0 || !Missing(LogOf(file))) return true;
  return now.st_dev != status_.st_dev || now.st_ino != status_.st_ino ||
         now.st_size != status_.st_size || !SameTime(now.st_mtim, status_.st_mtim) ||
         !SameTime(now.st_ctim, status_.st_ctim);
}

// What cannot be opened, locked or read here is left to SQLite, which
// tells why.
RegistryCopyOutcome CopyRegistryFile(const std::string& file, int timeoutMs,
                                     std::vector<uint8_t>* bytes, RegistryFileStamp* stamp) {
  const Descriptor descriptor(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (descriptor.get() < 0) return RegistryCopyOutcome::kShared;
  switch (LockShared(descriptor.get(), timeoutMs)) {
    case Locked::kYes:
      break;
    case Locked::kBusy:
      return RegistryCopyOutcome::kBusy;
    case Locked::kFailed:
      return RegistryCopyOutcome::kShared;
  }
  // A writer that has the file open keeps its log beside it.
  const std::string log = LogOf(file);
  struct stat status {};
  if (!Missing(log) || fstat(descriptor.get(), &status) != 0 ||
      !ReadWhole(descriptor.get(), static_cast<size_t>(status.st_size), bytes) || !Missing(log)) {
    return RegistryCopyOutcome::kShared;
  }
  stamp->Take(status);
  // A rollback-journal file needs no log: SQLite reads it where it lies.
  const bool writeAheadLog = bytes->size() > kLogVersionsOffset + 1 &&
                             (*bytes)[kLogVersionsOffset] == kWriteAheadLogVersion &&
                             (*bytes)[kLogVersionsOffset + 1] == kWriteAheadLogVersion;
  return writeAheadLog ? RegistryCopyOutcome::kCopied : RegistryCopyOutcome::kShared;
}

}  // namespace kivo::platform

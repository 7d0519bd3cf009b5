// RegistryFileCopy: a registry file this process cannot log beside, read whole
// while no writer can change it.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kivo::platform {

// Bytes 18 and 19 of an SQLite file's header, its write and read versions:
// 2 in a write-ahead-log file, 1 in a rollback-journal one.
inline constexpr size_t kLogVersionsOffset = 18;
inline constexpr uint8_t kWriteAheadLogVersion = 2;
inline constexpr uint8_t kRollbackJournalVersion = 1;

// Whether `file`, an existing regular file, lies where this process cannot
// make the write-ahead log and its index beside it: in a folder read-only
// to it, or on a read-only file system. SQLite can share such a file only
// through a log and an index that a writer made and left there.
[[nodiscard]] bool CannotLogBeside(const std::string& file);

// What a copy was read from. A later change of the file shows in it, but
// for one within the file system's timestamp step of the change before:
// a file changed that lately counts as changed until it settles.
class RegistryFileStamp {
 public:
  // The file as `status` describes it now.
  void Take(const struct stat& status);
  // Whether `file` may now differ from the copy, or a writer has come,
  // whose log lies beside the file while it has it open.
  [[nodiscard]] bool Changed(const std::string& file) const;

 private:
  struct stat status_ {};
  bool settled_ = false;
};

enum class RegistryCopyOutcome {
  kCopied,  // the bytes are the file as it stood
  kShared,  // a log lies beside the file, or it keeps none: SQLite reads it itself
  kBusy,    // a writer kept it locked past the timeout
};

// Reads a write-ahead-log file whole, under SQLite's shared lock, into
// `bytes`, with its `stamp`. Under that lock a writer can neither change
// the file outside its log nor, closing, fold the log into the file and
// remove it: one that came while the file was read leaves its log behind,
// and the copy, which its checkpoints may have torn, is not used. Closing
// a descriptor of the file drops every POSIX lock this process holds on
// it, so this is called only while the process has no connection to it.
[[nodiscard]] RegistryCopyOutcome CopyRegistryFile(const std::string& file, int timeoutMs,
                                                   std::vector<uint8_t>* bytes,
                                                   RegistryFileStamp* stamp);

}  // namespace kivo::platform

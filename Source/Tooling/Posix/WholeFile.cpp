// WholeFile: read to the end; mkstemp, write, fsync and rename, or in place for what is not a
// regular file.
#include "Tooling/WholeFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "Tooling/SystemError.h"

namespace kivo::platform {
namespace {

// The same bound the system puts on links followed while resolving a path.
constexpr int kMaxLinksFollowed = 40;

// Reads a file whole and writes one so that a regular file's name leads to either its old content
// or its complete new content. WriteWholeFile first follows links to the final target, then picks
// the way: Replace for a regular or missing file, WriteInPlace for anything else, such as a
// device. Failures pass through Fail, which turns errno into the caller's reason.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // "/a/b" gives "/a", while "/a" keeps the slash and gives "/".
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads errno, so it must be called before anything else can change it. The constant false lets
// callers return it or chain it after ||.
bool Fail(const std::string& what, const std::string& path, std::string* reason) {
  *reason = what + " " + path + ": " + SystemErrorText(errno);
  return false;
}

// The file a chain of symbolic links ends at (it need not exist yet);
// `path` itself when it is no link.
bool FollowLinks(std::string path, std::string* target, std::string* reason) {
  for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
    struct stat status {};
    // A failed lstat also ends the chain: the target may be yet to be created, and
    // WriteWholeFile's own stat reports other errors.
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      *target = path;
      return true;
    }
    std::vector<char> link(static_cast<size_t>(status.st_size) + 1);
    const ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length < 0) return Fail("cannot read the link", path, reason);
    std::string next(link.data(), std::min(static_cast<size_t>(length), link.size()));
    // A relative link counts from the folder that holds it: "/a/b" pointing to "c" leads to
    // "/a/c".
    path = next.starts_with('/') ? next : FolderOf(path).append("/").append(next);
  }
  errno = ELOOP;
  return Fail("cannot follow", path, reason);
}

// write may take only part of the bytes, so the rest is offered again until none is left.
bool WriteAll(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(file, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool WriteInPlace(const std::string& path, std::string_view bytes, std::string* reason) {
  const int file = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (file < 0) return Fail("cannot open", path, reason);
  if (!WriteAll(file, bytes)) {
    // close may overwrite errno, which Fail needs from the write.
    const int error = errno;
    close(file);
    errno = error;
    return Fail("cannot write", path, reason);
  }
  if (close(file) != 0) return Fail("cannot write", path, reason);
  return true;
}

// The permissions a new file gets from this process: 0666 less the umask.
mode_t NewFileMode() {
  // The umask can be read only by setting it, so it is put back at once. A umask of 022 gives
  // 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool Replace(const std::string& path, const struct stat* old, std::string_view bytes,
             std::string* reason) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // "/etc/app.conf" gets "/etc/.app.conf.XXXXXX": in the same folder, because rename cannot cross
  // file systems.
  std::string temporary = FolderOf(path) + "/." + name + ".XXXXXX";
  const int file = mkostemp(temporary.data(), O_CLOEXEC);
  if (file < 0) return Fail("cannot create a temporary file in", FolderOf(path), reason);
  // mkostemp creates the file as 0600, so the old file's mode, or a new file's usual one, has to
  // be set explicitly.
  const mode_t mode = old != nullptr ? (old->st_mode & 07777) : NewFileMode();
  bool done = fchmod(file, mode) == 0 || Fail("cannot set the mode of", temporary, reason);
  done = done && (WriteAll(file, bytes) || Fail("cannot write", temporary, reason));
  // The content must be on disk before the rename, or a crash could leave the name on an
  // incomplete file.
  done = done && (fsync(file) == 0 || Fail("cannot write", temporary, reason));
  // The file is closed whatever happened before, but a close error is reported only if no earlier
  // step has already given its reason.
  if (close(file) != 0 && done) done = Fail("cannot write", temporary, reason);
  done = done &&
         (rename(temporary.c_str(), path.c_str()) == 0 || Fail("cannot replace", path, reason));
  if (!done) {
    unlink(temporary.c_str());
    return false;
  }
  // The rename lasts only once the folder's entry is on disk too.
  const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

}  // namespace

// "-" reads standard input, which stays open afterwards. After a read error `bytes` holds the part
// read so far, so only a true result means the whole content.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* reason) {
  const bool standardInput = path == "-";
  const int file = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return Fail("cannot open", path, reason);
  bytes->clear();
  char chunk[65536];
  bool done = true;
  for (;;) {
    const ssize_t got = read(file, chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      done = Fail("cannot read", standardInput ? "standard input" : path, reason);
      break;
    }
    bytes->append(chunk, static_cast<size_t>(got));
  }
  if (!standardInput) close(file);
  return done;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* reason) {
  std::string target;
  // Renaming onto a link would replace the link itself, so the file behind it is found first.
  if (!FollowLinks(path, &target, reason)) return false;
  struct stat status {};
  if (stat(target.c_str(), &status) != 0) {
    // Only a missing target may be created; another error, such as a folder that cannot be
    // searched, ends the write.
    if (errno != ENOENT) return Fail("cannot look at", target, reason);
    return Replace(target, nullptr, bytes, reason);
  }
  if (S_ISREG(status.st_mode)) return Replace(target, &status, bytes, reason);
  return WriteInPlace(target, bytes, reason);
}

}  // namespace kivo::platform

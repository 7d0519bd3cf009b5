// LibraryImage: the ELF header and program headers checked against the file's size.
#include "Platform/LibraryImage.h"

#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace kivo::platform {
namespace {

#if __SIZEOF_POINTER__ == 8
// Decides whether an ELF file is complete by reading its header, then each program header, and
// checking every range they name against the file's size. Only a regular file that was opened and
// measured can be rejected; anything else counts as whole and goes on to the loader.
constexpr unsigned char kNativeClass = ELFCLASS64;
#else
constexpr unsigned char kNativeClass = ELFCLASS32;
#endif

bool ReadExactly(int file, void* destination, size_t size, uint64_t offset) {
  ssize_t read = pread(file, destination, size, static_cast<off_t>(offset));
  // A short read counts as failure, so no caller sees a partly filled header.
  return read >= 0 && static_cast<size_t>(read) == size;
}

// [offset, offset + size) lies within a file of fileSize bytes.
bool Within(uint64_t offset, uint64_t size, uint64_t fileSize) {
  // The first test keeps the subtraction from wrapping, and no sum is formed that could overflow:
  // offset 100 and size 50 in a 120-byte file compare 50 with 20 and fail.
  return offset <= fileSize && size <= fileSize - offset;
}

bool HeadersFit(int file, uint64_t fileSize) {
  ElfW(Ehdr) header;
  if (!ReadExactly(file, &header, sizeof header, 0)) return false;
  // The entry size must match exactly because the loop below steps through the table by sizeof
  // segment.
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != kNativeClass || header.e_phentsize != sizeof(ElfW(Phdr))) {
    return false;
  }
  if (!Within(header.e_phoff, uint64_t{header.e_phnum} * sizeof(ElfW(Phdr)), fileSize))
    return false;
  for (uint16_t index = 0; index < header.e_phnum; ++index) {
    ElfW(Phdr) segment;
    if (!ReadExactly(file, &segment, sizeof segment, header.e_phoff + index * sizeof segment)) {
      return false;
    }
    // A segment with no bytes in the file, such as purely zero-filled data, has no range to check.
    if (segment.p_filesz != 0 && !Within(segment.p_offset, segment.p_filesz, fileSize)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsWholeLibraryImage(const std::string& path) {
  int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file < 0) return true;
  struct stat status {};
  bool whole = true;
  if (fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
    whole = HeadersFit(file, static_cast<uint64_t>(status.st_size));
  }
  close(file);
  return whole;
}

}  // namespace kivo::platform

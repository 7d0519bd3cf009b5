// ModuleCandidate: the name rule and the search for the entry's export name.
#include "host/ModuleCandidate.h"

#include "Platform/ByteSearch.h"
#include "Platform/Files.h"

namespace kivo {
namespace {

constexpr char kEntryExportName[] = "_CreateModule";  // the NUL is part of the pattern
// sizeof counts the NUL, so 13 characters make 14 bytes. Matching the NUL too rejects longer names
// such as "_CreateModuleEx", though a name that merely ends in the pattern still matches.
constexpr size_t kPatternSize = sizeof kEntryExportName;
static_assert(kPatternSize == 14);

constexpr char16_t kSuffix[] = u".dll";
constexpr size_t kSuffixLength = 4;
constexpr size_t kMinimumNameLength = 5;

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

}  // namespace

bool HasModuleFileName(const char16_t* name) {
  size_t length = 0;
  while (name[length] != 0) ++length;
  // "a.dll" has length 5 and passes with its ending at index 1; a bare ".dll" has length 4 and is
  // refused, which also keeps `ending` from pointing before the name.
  if (length < kMinimumNameLength) return false;
  const char16_t* ending = name + length - kSuffixLength;
  for (size_t i = 0; i < kSuffixLength; ++i) {
    if (LowerAscii(ending[i]) != kSuffix[i]) return false;
  }
  return true;
}

bool MentionsModuleEntry(const char16_t* path, ModuleStamp* stamp) {
  platform::Files& files = platform::Seam<platform::Files>::Get();
  platform::Files::MappedFile file;
  if (!files.Open(path, &file)) return false;
  // Filled before the search, so the caller gets a stamp even when the answer is false; only a
  // failed open leaves it untouched.
  if (stamp != nullptr) *stamp = {file.size, file.modified};
  bool found = false;
  if (file.size >= kPatternSize && files.Map(&file)) {
    found = platform::FindBytes(file.view, static_cast<size_t>(file.size), kEntryExportName,
                                kPatternSize) != nullptr;
  }
  files.Close(&file);
  return found;
}

}  // namespace kivo

// DynamicLibrary: immediate binding, 16-bit export names, the file a handle came from.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <link.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>

#include "ModuleTestSupport.h"
#include "Platform/DynamicLibrary.h"
#include "TestEnvironment.h"

namespace kivo::test {
namespace {

using platform::DynamicLibrary;

// These tests load real library files through the platform's DynamicLibrary seam and check the
// handle or null that comes back, the error left by a failed load, and the file name reported for
// a handle. Each test makes its own handles and gives them back with Free as its last step.
// LastError describes the load just before it, so it is read before the next one. Outside Windows,
// one test also cuts an ELF image at lengths taken partly from its program headers.
DynamicLibrary& Libraries() { return platform::Seam<DynamicLibrary>::Get(); }

// Restores the working directory at the end of the scope.
class ScopedWorkingDirectory {
 public:
  // The old directory is read in the initializer, before the body changes anything, so the
  // destructor has the right place to return to.
  explicit ScopedWorkingDirectory(const std::filesystem::path& directory)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  ~ScopedWorkingDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

TEST(DynamicLibrary, LooksUpExportsBy16BitName) {
  void* library = Libraries().Load(U16(KIVO_TEST_DLL_PLAIN).c_str());
  ASSERT_NE(library, nullptr);
  auto function =
      reinterpret_cast<int (*)(int)>(Libraries().Lookup(library, u"KivoTestPlainFunction"));
  // ASSERT rather than EXPECT, because the next line calls through this pointer.
  ASSERT_NE(function, nullptr);
  EXPECT_EQ(function(41), 42);
  EXPECT_EQ(Libraries().Lookup(library, u"_CreateModule"), nullptr);
  Libraries().Free(library);
}

TEST(DynamicLibrary, AnUnresolvedSymbolFailsTheLoadNotALaterCall) {
  EXPECT_EQ(Libraries().Load(U16(KIVO_TEST_MODULE_UNRESOLVED).c_str()), nullptr);
  // Read once, straight after the failed load, so that the checks below judge the same value.
  unsigned error = Libraries().LastError();
  EXPECT_NE(error, 0u);
  // 8 and 14 mean out of memory to the callers.
  EXPECT_NE(error, 8u);
  EXPECT_NE(error, 14u);
}

TEST(DynamicLibrary, AFileThatIsNoLibraryFailsWithoutClaimingOutOfMemory) {
  TempDirectory folder;
  // The name holds the word the out-of-memory message holds.
  WriteFile(folder / "Cannot allocate memory.dll", "not an ELF file at all");
  EXPECT_EQ(Libraries().Load(U16(folder / "Cannot allocate memory.dll").c_str()), nullptr);
  EXPECT_NE(Libraries().LastError(), 8u);
  EXPECT_NE(Libraries().LastError(), 14u);
  EXPECT_EQ(Libraries().Load(U16(folder / "missing.dll").c_str()), nullptr);
  EXPECT_NE(Libraries().LastError(), 8u);
}

#ifndef _WIN32
// ELF images, cut by their program headers.
// Where the last byte the loader maps from the file ends.
size_t EndOfLoadedSegments(const std::string& image) {
  // The headers are copied out because a character buffer promises neither the alignment nor the
  // type that a direct cast would need.
  ElfW(Ehdr) header;
  std::memcpy(&header, image.data(), sizeof header);
  size_t end = 0;
  for (size_t index = 0; index < header.e_phnum; ++index) {
    ElfW(Phdr) segment;
    std::memcpy(&segment, image.data() + header.e_phoff + index * sizeof segment, sizeof segment);
    // p_filesz counts the bytes held in the file, while p_memsz would add zero-filled memory the
    // file lacks. A segment at offset 0x2000 with 0x300 file bytes ends at 0x2300. Without a
    // PT_LOAD segment the result stays 0, so a caller that subtracts one needs an image that has
    // at least one.
    if (segment.p_type == PT_LOAD) end = std::max<size_t>(end, segment.p_offset + segment.p_filesz);
  }
  return end;
}

TEST(DynamicLibrary, ALibraryCutShortFailsToLoadInsteadOfCrashing) {
  TempDirectory folder;
  std::string image(std::filesystem::file_size(KIVO_TEST_MODULE_PAIR), '\0');
  std::ifstream(KIVO_TEST_MODULE_PAIR, std::ios::binary)
      .read(image.data(), std::streamsize(image.size()));
  // Cut inside each region the loader maps: headers, code, the last segment.
  for (size_t length : {size_t{16}, size_t{100}, size_t{4096}, EndOfLoadedSegments(image) - 1}) {
    std::filesystem::path cut = folder / ("cut" + std::to_string(length) + ".dll");
    WriteFile(cut, std::string_view(image).substr(0, length));
    EXPECT_EQ(Libraries().Load(U16(cut).c_str()), nullptr) << length;
    EXPECT_NE(Libraries().LastError(), 8u);
  }
  // The uncut image goes through the same WriteFile and must load, which shows that the failures
  // above come from the cut and not from the copying.
  WriteFile(folder / "whole.dll", image);
  void* library = Libraries().Load(U16(folder / "whole.dll").c_str());
  EXPECT_NE(library, nullptr);
  Libraries().Free(library);
}
#endif

TEST(DynamicLibrary, FileNameIsAbsoluteEvenForARelativeLoad) {
  TempDirectory folder;
  CopyDll(KIVO_TEST_DLL_PLAIN, folder / "sub" / "plain.dll");
  void* library = nullptr;
  {
    // The scope ends before FileName is called, so a name that merely repeated "sub/plain.dll"
    // would no longer lead to the file.
    ScopedWorkingDirectory inFolder(folder.path());
    library = Libraries().Load(u"sub/plain.dll");
  }
  ASSERT_NE(library, nullptr);
  char16_t name[260];
  size_t length = Libraries().FileName(library, name, 260);
  ASSERT_GT(length, 0u);
  std::filesystem::path reported(platform::Utf16ToUtf8(std::u16string_view(name, length)));
  EXPECT_TRUE(reported.is_absolute());
  // equivalent compares the files themselves, so a different spelling of the same path, for
  // example through a linked temporary folder, still passes.
  EXPECT_TRUE(std::filesystem::equivalent(reported, folder / "sub" / "plain.dll"));
  Libraries().Free(library);
}

TEST(DynamicLibrary, FileNameThatDoesNotFitIsNotCut) {
  void* library = Libraries().Load(U16(KIVO_TEST_DLL_PLAIN).c_str());
  ASSERT_NE(library, nullptr);
  const std::u16string named = U16(LoaderName(KIVO_TEST_DLL_PLAIN));
  const size_t length = named.size();
  ASSERT_GT(length, 0u);
  std::u16string name(length + 1, u'?');
  // The capacity counts the terminator but the result does not: a name of 20 units needs a
  // capacity of 21 and returns 20.
  EXPECT_EQ(Libraries().FileName(library, name.data(), length + 1), length);
  EXPECT_EQ(name.substr(0, length), named);
  // One unit less leaves no room for the terminator, and the answer is 0 rather than a shortened
  // name.
  EXPECT_EQ(Libraries().FileName(library, name.data(), length), 0u);
  Libraries().Free(library);
}

}  // namespace
}  // namespace kivo::test

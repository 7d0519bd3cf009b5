// Which files the scan loads: the name rule and the search for "_CreateModule\0".
#include <gtest/gtest.h>

#include <string>

#include "ModuleTestSupport.h"
#include "RecordingSeams.h"
#include "TestEnvironment.h"
#include "host/ModuleCandidate.h"

namespace kivo::test {
namespace {

// These tests cover two filters: HasModuleFileName judges a name alone, and MentionsModuleEntry
// opens a file and searches its bytes for this pattern. The search tests write small files with
// the pattern whole, broken or absent, and one swaps in a recording Files seam to count the calls
// made. The pattern is 13 characters and a NUL; its length is given because a plain C string would
// end before that NUL.
const std::string kPattern("_CreateModule\0", 14);

// The extension matches in either case and needs at least one character before it: ".dll" fails,
// while "..dll" passes because a dot comes first. The dotted capital I (U+0130) does not count as
// an "i".
TEST(ModuleCandidate, NameRule) {
  struct Case {
    const char16_t* name;
    bool candidate;
  } cases[] = {
      {u"a.dll", true},      {u"module.dll", true},  {u"MODULE.DLL", true}, {u"Mixed.DlL", true},
      {u".dll", false},      {u"dll", false},        {u"a.dll.bak", false}, {u"a.dllx", false},
      {u"a.so", false},      {u"a_dll", false},      {u"..dll", true},      {u"", false},
      {u"\u00FC.dll", true}, {u"a.d\u0130l", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasModuleFileName(c.name), c.candidate) << platform::Utf16ToUtf8(c.name);
  }
}

TEST(ModuleCandidate, FindsThePatternAnywhereUpToTheLastByte) {
  TempDirectory folder;
  const std::string filler(5000, '_');  // every byte could start the pattern
  struct Case {
    std::string contents;
    bool found;
  } cases[] = {
      {kPattern, true},
      {kPattern + filler, true},
      {filler + kPattern, true},                 // the last 14 bytes
      {filler + kPattern.substr(0, 13), false},  // no NUL after the name
      {filler + "_CreateModulE" + '\0', false},  // case matters
      {filler + "_Create" + '\0' + "Module" + '\0', false},
      {"_CreateModuleX", false},
      {std::string("\0\0\0", 3) + kPattern + "\xFF", true},
  };
  int index = 0;
  for (const Case& c : cases) {
    std::filesystem::path file = folder / ("case" + std::to_string(index++) + ".dll");
    WriteFile(file, c.contents);
    // With 5000 filler bytes the file is 5014 long and the match starts at offset 5000, the last
    // place where 14 bytes still fit.
    EXPECT_EQ(MentionsModuleEntry(U16(file).c_str()), c.found) << file;
  }
}

TEST(ModuleCandidate, AShortFileIsOpenedAndClosedWithoutMapping) {
  TempDirectory folder;
  // 13 bytes are one fewer than the pattern, so the size alone rules out a match.
  WriteFile(folder / "short.dll", kPattern.substr(0, 13));
  RecordingFiles files;
  // The recorder is declared before the seam that installs it, so it outlives the time in which it
  // can be called.
  platform::ScopedSeam<platform::Files> seam(files);
  EXPECT_FALSE(MentionsModuleEntry(U16(folder / "short.dll").c_str()));
  EXPECT_EQ(files.opened.size(), 1u);
  EXPECT_EQ(files.maps, 0);
  EXPECT_EQ(files.closes, 1);
}

TEST(ModuleCandidate, WhatCannotBeOpenedHoldsNothing) {
  TempDirectory folder;
  std::filesystem::create_directory(folder / "folder.dll");
  EXPECT_FALSE(MentionsModuleEntry(U16(folder / "missing.dll").c_str()));
  EXPECT_FALSE(MentionsModuleEntry(U16(folder / "folder.dll").c_str()));
  EXPECT_FALSE(MentionsModuleEntry(U16(folder / "").c_str()));
}

TEST(ModuleCandidate, RealModulesMentionTheEntryAndOtherLibrariesDoNot) {
  EXPECT_TRUE(MentionsModuleEntry(U16(KIVO_TEST_MODULE_PAIR).c_str()));
  // This library holds the text although registering it fails for want of a usable entry, so a
  // match makes a file a candidate and does not prove it a module.
  EXPECT_TRUE(MentionsModuleEntry(U16(KIVO_TEST_DLL_DATA_ONLY).c_str()));
  EXPECT_FALSE(MentionsModuleEntry(U16(KIVO_TEST_DLL_PLAIN).c_str()));
}

}  // namespace
}  // namespace kivo::test

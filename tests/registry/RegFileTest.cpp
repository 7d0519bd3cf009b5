// .reg text: the round trip, the directives, and all-or-nothing import.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include "HandEdit.h"
#endif
#include "TestEnvironment.h"
#include "Tooling/RegFile.h"

namespace kivo::platform {
namespace {

using namespace std::string_literals;

std::string Export(std::u16string_view key = u"") {
  std::string text;
  RegFileError error;
  // EXPECT rather than ASSERT, since a fatal assertion can only stand in a function that returns
  // void.
  EXPECT_TRUE(ExportRegFile(key, &text, &error)) << error.message;
  return text;
}

void Import(std::string_view text) {
  RegFileError error;
  ASSERT_TRUE(ImportRegFile(text, &error)) << error.line << ": " << error.message;
}

// Every kind of data, escapes, non-ASCII names, long hex data.
constexpr std::string_view kCanonical =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_CURRENT_USER]\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software]\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Zentrova]\n"
    "\"DebugIP\"=\"127.0.0.1\"\n"
    "\n"
    "[HKEY_LOCAL_MACHINE]\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software]\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Zentrova]\n"
    "\"ROOTDIR\"=\"/opt/kivo\"\n"
    "@=\"a \\\"quoted\\\" \\\\ path\"\n"
    "\"Größe\"=\"naïve – ✓ 𝄞\"\n"
    "\"empty\"=\"\"\n"
    "\"version\"=dword:8000000a\n"
    "\"binary\"=hex:\n"
    "\"short dword\"=hex(4):01,02\n"
    "\"no terminator\"=hex(1):61,00\n"
    "\"line break\"=hex(1):61,00,0a,00,00,00\n"
    "\"multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"
    "\"long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
    "  16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,\\\n"
    "  2f\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Zentrova\\Classes]\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Zentrova\\Classes\\{1C2B8A33-56F4-49A3-81D3-48EEB5742AEE}]\n"
    "@=\"{00000000-0000-0000-0000-000000000001}\"\n"
    "\"version\"=dword:00000001\n"
    "\"name\"=\"Greeter\"\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Zentrova\\Modules]\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\VUviv]\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\VUviv\\Attachments]\n"
    "\"TopDir\"=\"/srv/modules\"\n"
    "\n";

#ifdef _WIN32
// `text` with each key's values in one order: Wine lists them by name,
// Windows as they were written. A value runs on over its continued lines.
std::string ValuesSorted(std::string_view text) {
  // Lines go straight to `sorted` except values, which wait in `values` until their key's run of
  // them ends.
  std::string sorted;
  std::vector<std::string> values;
  auto putValues = [&] {
    std::sort(values.begin(), values.end());
    for (const std::string& value : values) sorted += value;
    values.clear();
  };
  for (size_t start = 0; start < text.size();) {
    // Takes the line with its newline. A last line without one makes find return npos, which min
    // cuts to size - 1: for "a\nb" from start 2 that gives end 3, the text's size.
    const size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
    const std::string_view line = text.substr(start, end - start);
    start = end;
    // The exporter indents continued hex lines by two spaces. Joining them to their value keeps
    // "long" with its three lines as one item, which sorting cannot tear apart.
    if (line.starts_with("  ") && !values.empty()) {
      values.back() += line;
    } else if (line.starts_with("\"") || line.starts_with("@")) {
      values.emplace_back(line);
    } else {
      // A blank line or a section header closes the run, so the sorted values have to go out
      // before the line itself.
      putValues();
      sorted += line;
    }
  }
  // Values at the very end of a text have no closing line after them. With none waiting this adds
  // nothing.
  putValues();
  return sorted;
}
#endif

// The whole text, but for the order of a key's values where the system
// chooses it.
void ExpectSameExport(const std::string& exported, std::string_view expected) {
#ifdef _WIN32
  // Both sides are sorted the same way, so only the order is forgiven: a lost or altered value
  // still differs.
  EXPECT_EQ(ValuesSorted(exported), ValuesSorted(expected));
#else
  EXPECT_EQ(exported, expected);
#endif
}

TEST(RegFileTest, ExportOfAnImportIsTheSameText) {
  test::TempRegistry file;
  Import(kCanonical);
  const std::string exported = Export();
  ExpectSameExport(exported, kCanonical);
  // And once more, from what was exported, into another registry.
  test::TempRegistry again;
  // Feeding back the exported text rather than the constant shows that the exporter's own output
  // can be imported.
  Import(exported);
  ExpectSameExport(Export(), kCanonical);
}

TEST(RegFileTest, ExportOfOneKeyHoldsItsTree) {
  test::TempRegistry file;
  Import(kCanonical);
  // The key is found despite its different case and the trailing backslash, and the sections carry
  // the stored spelling, "Software". The root above it gets no section of its own.
  EXPECT_EQ(Export(u"hkey_current_user\\SOFTWARE\\"),
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software]\n\n"
            "[HKEY_CURRENT_USER\\Software\\Zentrova]\n\"DebugIP\"=\"127.0.0.1\"\n\n");
  std::string text;
  RegFileError error;
  // A key that is not there is a failure, not an export with no sections.
  EXPECT_FALSE(ExportRegFile(u"HKEY_LOCAL_MACHINE\\Missing", &text, &error));
  EXPECT_FALSE(ExportRegFile(u"HKEY_USERS\\Software", &text, &error));
}

TEST(RegFileTest, OtherSpellingsReadTheSame) {
  test::TempRegistry file;
  // REGEDIT4, CRLF, comments, blank lines, a lone digit, continued lines.
  Import(
      "REGEDIT4\r\n; a comment\r\n\r\n[HKEY_LOCAL_MACHINE\\A]   \r\n"
      "\"d\"=dword:a\r\n\"h\"=hex:1, 2,\\\r\n   3\r\n");
  // UTF-16LE with its byte-order mark.
  std::u16string wide =
      u"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n\"w\"=\"é\"\n";
  std::string bytes = "\xFF\xFE";
  // Low byte first, as the mark before it announces: é, U+00E9, becomes E9 00.
  for (char16_t c : wide) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  Import(bytes);
  // The second import adds to the key, so "d" and "h" from the first are still there. The export
  // has one spelling for each: the lone digit a is padded to 0000000a, and the spaced, continued
  // hex data becomes 01,02,03.
  EXPECT_EQ(Export(u"HKEY_LOCAL_MACHINE\\A"),
            "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\A]\n"
            "\"d\"=dword:0000000a\n\"h\"=hex:01,02,03\n\"w\"=\"é\"\n\n");
}

TEST(RegFileTest, DeletionDirectivesRemoveKeysAndValues) {
  test::TempRegistry file;
  Import(kCanonical);
  // Deleting a key or value that does not exist counts as done: Import would fail the test if
  // "Never\There" or "missing" were an error.
  Import(
      "Windows Registry Editor Version 5.00\n"
      "[-HKEY_LOCAL_MACHINE\\Software\\Zentrova\\Classes]\n"
      "[-HKEY_LOCAL_MACHINE\\Software\\Never\\There]\n"
      "[HKEY_CURRENT_USER\\Software\\Zentrova]\n\"DebugIP\"=-\n\"missing\"=-\n");
  std::string text = Export();
  EXPECT_EQ(text.find("Classes"), std::string::npos);
  EXPECT_EQ(text.find("DebugIP"), std::string::npos);
  // The sibling of the deleted key stays, so the directive took only the tree it named.
  EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Zentrova\\Modules]"), std::string::npos);
}

// A malformed line is named, and nothing of the file is written.
TEST(RegFileTest, AMalformedLineWritesNothing) {
  struct Case {
    std::string text;
    size_t line;
  } cases[] = {
      {"", 1},
      {"Windows Registry Editor Version 4.00\n[HKEY_LOCAL_MACHINE\\A]\n", 1},
      {"REGEDIT4\n\"a\"=\"value before a section\"\n", 2},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n[HKEY_CLASSES_ROOT\\B]\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\n", 2},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\\\\B]\n", 2},
      {"REGEDIT4\n[-HKEY_LOCAL_MACHINE]\n", 2},
      {"REGEDIT4\n[-HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"1\"\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"1\"\n\"b\"=\"unterminated\n", 4},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"bad \\n escape\"\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=dword:123456789\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=dword:\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=hex:1,,2\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=hex:123\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=hex(x):00\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=hex:00,\\\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\nname=\"1\"\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\" = \"1\"\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=word:1\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"bad \xC3\"=\"1\"\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\" + std::string(256, 'k') + "]\n", 2},
  };
  // One registry serves all the cases, as a refused import must leave it exactly as the first
  // import made it.
  test::TempRegistry file;
  Import("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Before]\n\"kept\"=\"yes\"\n");
  const std::string before = Export();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RegFileError error;
    EXPECT_FALSE(ImportRegFile(c.text, &error));
    EXPECT_EQ(error.line, c.line) << error.message;
    EXPECT_FALSE(error.message.empty());
    // Comparing the whole export also catches a key created without values, such as "A" from a
    // section read before the faulty line.
    EXPECT_EQ(Export(), before);
  }
}

// `count` levels below the root, each a 250-character name unless told.
std::string Levels(size_t count, size_t length = 1) {
  std::string path;
  // Each level brings its own leading backslash, so the result can follow a root's name directly:
  // Levels(2, 3) is "\kkk\kkk".
  for (size_t i = 0; i < count; ++i) path += "\\" + std::string(length, 'k');
  return path;
}

TEST(RegFileTest, KeysDeeperThan512LevelsAreRefused) {
  test::TempRegistry file;
  // The limit itself still goes in; the next import is one level past it. The root is not counted.
  Import("REGEDIT4\n[HKEY_LOCAL_MACHINE" + Levels(512) + "]\n\"v\"=\"deepest\"\n");
  RegFileError error;
  EXPECT_FALSE(
      ImportRegFile("REGEDIT4\n\n[HKEY_LOCAL_MACHINE" + Levels(513) + "]\n\"v\"=\"1\"\n", &error));
  EXPECT_EQ(error.line, 3u);
  EXPECT_EQ(error.message, "the key lies deeper than 512 levels below its root");
  // Deleting one goes ahead, as an older registry may hold one.
  Import("REGEDIT4\n[-HKEY_LOCAL_MACHINE" + Levels(600) + "]\n");
  // The deletion 600 levels down found nothing to remove and left the 512-level key alone.
  EXPECT_NE(Export().find("\"v\"=\"deepest\""), std::string::npos);
}

// Nothing goes in that an export could not write back: "secret" is kept.
TEST(RegFileTest, NamesExportCouldNotWriteBackAreRefused) {
  // Builds UTF-16LE with its byte-order mark, which can carry an unpaired surrogate into the
  // parser; well-formed UTF-8 has no way to write one.
  auto utf16 = [](std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    return bytes;
  };
  // The s suffix keeps the literal's full length. Without it the string would end at the embedded
  // NUL, and the name would never be closed.
  const std::string cases[] = {
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"secret\0suffix\"=\"x\"\n"s,
      utf16(u"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"secret\xD800\"=\"x\"\n"),
      utf16(u"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"secret\rx\"=\"x\"\n"),
  };
  test::TempRegistry file;
  Import("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"secret\"=\"kept\"\n");
  const std::string before = Export();
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    RegFileError error;
    EXPECT_FALSE(ImportRegFile(text, &error));
    EXPECT_EQ(error.line, 3u);
    EXPECT_EQ(error.message, "the value name holds a NUL, a line break or an unpaired surrogate");
    // A name cut short at the bad character would have overwritten "secret" with "x"; an unchanged
    // export shows that it did not.
    EXPECT_EQ(Export(), before);
  }
}

// One section of a 100 KB path and 20,000 changes: the path is held once,
// and a bound on the whole refuses what goes past it.
TEST(RegFileTest, ChangesShareTheirSectionsPathAndStayBounded) {
  // 400 levels of 251 characters, backslash included, make a path of 100,400 characters, yet stay
  // under the 512-level limit.
  std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE" +
                     Levels(400, 250) + "]\n\"v\"=dword:00000001\n";
  for (int i = 0; i < 20000; ++i) text += "@=-\n";
  std::vector<RegFileChange> changes;
  RegFileError error;
  // The text is about 180 KB, so the bound is near 11.5 million bytes. A copy of the path in each
  // change would take some 2 billion and be refused.
  ASSERT_TRUE(ParseRegFile(text, &changes, &error, 64 * text.size())) << error.message;
  // One change for the section, one for "v" and 20,000 deletions.
  ASSERT_EQ(changes.size(), 20002u);
  // Comparing the pointers, not the text, proves that the path is shared.
  EXPECT_EQ(changes.front().subkey.get(), changes.back().subkey.get());
  // The same text under a bound of 1 MiB is refused as a whole, so no single line is named.
  EXPECT_FALSE(ParseRegFile(text, &changes, &error, 1u << 20));
  EXPECT_EQ(error.line, 0u);
  EXPECT_EQ(error.message, "the changes would take more than 1 MiB of memory");
  test::TempRegistry file;
  Import(text);
  EXPECT_NE(Export().find("\"v\"=dword:00000001"), std::string::npos);
}

#ifndef _WIN32
// Where the registry is a file: one edited by hand, one that is not a file.

// Keys edited by hand into a loop: the file is reported corrupt, the
// registry's fault rather than the text's, and never walked round.
TEST(RegFileTest, ATreeThatLoopsIsReportedAsCorrupt) {
  // The first edit makes row 1 its own parent. The second hangs it below the newest key, B, which
  // closes a loop through every key on the way down.
  const char* edits[] = {
      "UPDATE registry_keys SET parent = 1 WHERE id = 1",
      "UPDATE registry_keys SET parent = (SELECT max(id) FROM registry_keys) WHERE id = 1",
  };
  for (const char* edit : edits) {
    SCOPED_TRACE(edit);
    test::TempRegistry file;
    Import("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\A\\B]\n\"v\"=\"1\"\n");
    // The edit has to follow the import, which creates the rows it changes.
    test::EditByHand(file.file(), edit);
    std::string text;
    RegFileError error;
    EXPECT_FALSE(ExportRegFile(u"", &text, &error));
    EXPECT_TRUE(error.inRegistry);
    EXPECT_EQ(error.message, file.file().string() + ": the registry file is corrupt");
  }
  // The root below B: the loop runs through Software.
  test::TempRegistry file;
  Import("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\A\\B]\n\"v\"=\"1\"\n");
  // Only this edit puts Software itself on the loop; the other ties row 1 to itself alone.
  test::EditByHand(file.file(), edits[1]);
  std::string text;
  RegFileError error;
  EXPECT_FALSE(ExportRegFile(u"HKEY_LOCAL_MACHINE\\Software", &text, &error));
  EXPECT_EQ(error.message, file.file().string() + ": the registry file is corrupt");
  EXPECT_FALSE(ImportRegFile("REGEDIT4\n[-HKEY_LOCAL_MACHINE\\Software]\n", &error));
  EXPECT_EQ(error.line, 0u);
  EXPECT_EQ(error.message, file.file().string() + ": the registry file is corrupt");
}

// A registry that cannot serve is named with the cause; no line is blamed.
TEST(RegFileTest, RegistryFailuresBlameTheRegistryNotTheText) {
  test::TempDirectory folder;
  // Points the registry at a directory, so it cannot be opened as a file, whatever the text says.
  test::ScopedEnvironment variable("KIVO_REGISTRY", folder.path().string());
  RegFileError error;
  EXPECT_FALSE(ImportRegFile("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=\"1\"\n", &error));
  EXPECT_EQ(error.line, 0u);
  EXPECT_TRUE(error.inRegistry);
  EXPECT_EQ(error.message, folder.path().string() + ": a directory, not a registry file");
  std::string text;
  EXPECT_FALSE(ExportRegFile(u"HKEY_LOCAL_MACHINE\\A", &text, &error));
  EXPECT_EQ(error.message, folder.path().string() + ": a directory, not a registry file");
}
#endif

TEST(RegFileTest, NamesThatTextCannotHoldAreNotExported) {
  test::TempRegistry file;
  Registry& registry = Seam<Registry>::Get();
  RegistryKey key = kNoKey;
  ASSERT_EQ(registry.CreateKey(HKEY_LOCAL_MACHINE, u"Odd", 0, &key), kRegSuccess);
  // Written through the registry itself, since an import refuses such a name. The registry takes
  // it, and the data is a plain dword of 1, which leaves only the name for the export to refuse.
  ASSERT_EQ(registry.SetValue(key, u"two\nlines", REG_DWORD, "\1\0\0\0", 4), kRegSuccess);
  registry.CloseKey(key);
  std::string text;
  RegFileError error;
  EXPECT_FALSE(ExportRegFile(u"HKEY_LOCAL_MACHINE\\Odd", &text, &error));
  EXPECT_NE(error.message.find("value name"), std::string::npos);
}

}  // namespace
}  // namespace kivo::platform

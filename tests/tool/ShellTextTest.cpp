// ShellText: words and assignments the system's shell reads back as the tool meant them.
#include "Tooling/ShellText.h"

#include <gtest/gtest.h>

#include <string>

namespace kivo::platform {
namespace {

struct WordCase {
  std::string text, word;
};

TEST(ShellText, AWordIsQuotedWholeForTheSystemsShell) {
#ifdef _WIN32
  // cmd.exe and PowerShell: no file name holds a double quote.
  const WordCase cases[] = {
      {R"(C:\Program Files\kivo.exe)", R"("C:\Program Files\kivo.exe")"},
      {"", R"("")"},
      {"it's", R"("it's")"},
  };
#else
  // A POSIX shell: a single quote ends the quotes, is escaped, and they start again.
  const WordCase cases[] = {
      {"/opt/my tools/kivo", "'/opt/my tools/kivo'"},
      {"", "''"},
      {"it's $HOME", R"('it'\''s $HOME')"},
  };
#endif
  for (const WordCase& c : cases) EXPECT_EQ(ShellWord(c.text), c.word) << c.text;
}

TEST(ShellText, AVariableIsSetForTheCommandAlone) {
#ifdef _WIN32
  // The quotes keep the blank before && out of the value.
  EXPECT_EQ(WithVariable("KIVO_REGISTRY", R"(C:\my files\r.db)", "kivo list"),
            R"(set "KIVO_REGISTRY=C:\my files\r.db" && kivo list)");
#else
  EXPECT_EQ(WithVariable("KIVO_REGISTRY", "/my files/r.db", "kivo list"),
            "KIVO_REGISTRY='/my files/r.db' kivo list");
#endif
}

}  // namespace
}  // namespace kivo::platform

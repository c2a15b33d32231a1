// The kind of a distribution and every name that follows from its library's name.
#include <gtest/gtest.h>

#include "SetupKind.h"

namespace setup {
namespace {

// Checks that a library's file name alone yields the kind number, the IDE and the derived names,
// and that unusable names yield no kind. In the table the letter sets the base and the digit is
// added: D gives 10, B 20 and I 100, so "VssB4.dll" is 24 and "RovI4.dll" is 104. The second test
// starts from the number instead and checks the registry keys, map name and title.
TEST(SetupKind, LibraryNameGivesKindIdeAndNames) {
  struct TCase {
    const char* library;
    int kind;
    const char* ideName;
    const char* loader;
    const char* uninstallKey;
  };
  const TCase cases[] = {
      {"VssB4.dll", 24, "C++ Builder 4", "QRVB4.dll",
       "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvane24"},
      {"VssD3.dll", 13, "Delphi 3", "QRVD3.dll",
       "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvane13"},
      {"vssd4.dll", 14, "Delphi 4", "QRVD4.dll",  // found by a search that ignores case
       "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvane14"},
      {"VssB3.dll", 23, "C++ Builder 3", "QRVB3.dll",
       "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvane23"},
      {"RovI4.dll", 104, "", "QRVI4.dll",  // another family: no IDE
       "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvane104"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.library);
    const auto kind = KindOfLibrary(c.library);
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->Kind, c.kind);
    EXPECT_EQ(kind->IDEName, c.ideName);
    EXPECT_EQ(kind->LoaderName(), c.loader);
    EXPECT_EQ(kind->UninstallKey(), c.uninstallKey);
    EXPECT_EQ(kind->KnownIDE(), *c.ideName != '\0');
  }
  for (const char* unusable : {"Vss.dll", "VssBx.dll", ""}) EXPECT_FALSE(KindOfLibrary(unusable));
}

TEST(SetupKind, KeysOfTheIdeAndTheAddIn) {
  // Here the number decides the IDE and its keys, while the library name supplies the stem of the
  // map file.
  const TSetupKind builder = KindOfNumber(24, "VssB4.dll");
  EXPECT_EQ(builder.IDEKey, "C++Builder\\4.0");
  // This key starts with a backslash and the version control key does not, so the two strings
  // cannot be compared or joined alike.
  EXPECT_EQ(builder.AddInKey(), "\\Software\\Brantmoor\\Quorvane\\C++Builder\\4.0");
  EXPECT_EQ(builder.VersionControlKey(), "Software\\Borland\\C++Builder\\4.0\\Version Control");
  EXPECT_EQ(builder.MapName(), "VssB4.map");
  EXPECT_EQ(builder.Title(), "Quorvane 1.4 for C++ Builder 4");
  EXPECT_FALSE(builder.DelphiFamily());
  EXPECT_TRUE(KindOfNumber(14, "VssD4.dll").DelphiFamily());
  // 25 follows the numbering of the C++ Builder kinds but is not among the known IDEs, so a
  // plausible number alone is not enough.
  EXPECT_FALSE(KindOfNumber(25, "VssB5.dll").KnownIDE());
}

}  // namespace
}  // namespace setup

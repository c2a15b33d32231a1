/*
 * Checks the path functions, which work on Windows-style names as plain text: drive letters,
 * server shares and backslashes. The names in the tables need not exist, and the current folder is
 * handed in as an argument, so results do not depend on the machine or on where the test runs.
 * Splitting, changing, relating and expanding names each have their own test, with the input shown
 * on failure.
 */
#include <gtest/gtest.h>

#include "rtl/Paths.h"

namespace {

using namespace rtl;

TEST(Paths, PartsOfAFileName) {
  struct Case {
    const char* name;
    const char* path;
    const char* dir;
    const char* file;
    const char* ext;
    const char* drive;
  };
  // The path keeps its final backslash and the folder drops it, except at a root, where "C:\"
  // without it would mean the current folder of the drive. A dot in a folder name, as in a.dir,
  // starts no extension, and of several extensions the last one counts. For a server name, server
  // and share together take the place of the drive.
  const Case cases[] = {
      {"C:\\a\\b.pas", "C:\\a\\", "C:\\a", "b.pas", ".pas", "C:"},
      {"C:\\b.pas", "C:\\", "C:\\", "b.pas", ".pas", "C:"},
      {"C:b.pas", "C:", "C:", "b.pas", ".pas", "C:"},
      {"b.pas", "", "", "b.pas", ".pas", ""},
      {"C:\\a.dir\\readme", "C:\\a.dir\\", "C:\\a.dir", "readme", "", "C:"},
      {"C:\\a\\arch.tar.gz", "C:\\a\\", "C:\\a", "arch.tar.gz", ".gz", "C:"},
      {"C:\\a\\", "C:\\a\\", "C:\\a", "", "", "C:"},
      {"\\\\server\\share\\dir\\f.txt", "\\\\server\\share\\dir\\", "\\\\server\\share\\dir",
       "f.txt", ".txt", "\\\\server\\share"},
      {"\\\\server\\share\\f.txt", "\\\\server\\share\\", "\\\\server\\share", "f.txt", ".txt",
       "\\\\server\\share"},
      {"\\\\server\\share", "\\\\server\\", "\\\\server", "share", "", "\\\\server\\share"},
      {"\\f.txt", "\\", "\\", "f.txt", ".txt", ""},
      {"", "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
    EXPECT_EQ(ExtractFileDir(c.name), c.dir) << c.name;
    EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
    EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
    EXPECT_EQ(ExtractFileDrive(c.name), c.drive) << c.name;
  }
}

TEST(Paths, ChangeExtensionAndTrailingBackslash) {
  EXPECT_EQ(ChangeFileExt("C:\\a\\b.pas", ".dfm"), "C:\\a\\b.dfm");
  EXPECT_EQ(ChangeFileExt("C:\\a\\b", ".dfm"), "C:\\a\\b.dfm");
  // The dot belongs to the folder, so the extension is appended instead of replacing everything
  // from a.x on.
  EXPECT_EQ(ChangeFileExt("C:\\a.x\\b", ".dfm"), "C:\\a.x\\b.dfm");
  // An empty extension removes the last one, its dot included, and leaves .tar.
  EXPECT_EQ(ChangeFileExt("C:\\a\\b.tar.gz", ""), "C:\\a\\b.tar");
  EXPECT_EQ(IncludeTrailingBackslash("C:\\a"), "C:\\a\\");
  EXPECT_EQ(IncludeTrailingBackslash("C:\\a\\"), "C:\\a\\");
  // An empty name also gets the backslash and so turns into a root path.
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "\\");
  EXPECT_EQ(ExcludeTrailingBackslash("C:\\a\\"), "C:\\a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("C:\\a"), "C:\\a");
}

TEST(Paths, RelativePathsAcrossFoldersAndDrives) {
  struct Case {
    const char* base;
    const char* dest;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\a\\b\\x.dpr", "C:\\a\\c\\d.pas", "..\\c\\d.pas"},
      {"C:\\a\\b\\x.dpr", "C:\\a\\b\\d.pas", "d.pas"},
      {"C:\\a\\b\\x.dpr", "C:\\a\\b\\sub\\deep\\d.pas", "sub\\deep\\d.pas"},
      {"C:\\a\\b\\c\\x.dpr", "C:\\d.pas", "..\\..\\..\\d.pas"},
      {"C:\\a\\b\\x.dpr", "C:\\x\\y\\d.pas", "..\\..\\x\\y\\d.pas"},
      {"C:\\Work\\App\\x.dpr", "c:\\WORK\\app\\Units\\d.pas", "Units\\d.pas"},
      {"C:\\a\\b\\x.dpr", "D:\\a\\b\\d.pas", "D:\\a\\b\\d.pas"},
      {"c:\\a\\x.dpr", "C:\\b\\d.pas", "..\\b\\d.pas"},
      {"C:\\a\\b\\", "C:\\a\\c\\", "..\\c\\"},
      {"C:\\a\\b\\", "C:\\a\\b\\f.txt", "f.txt"},
      {"\\\\srv\\share\\a\\x.dpr", "\\\\SRV\\Share\\b\\d.pas", "..\\b\\d.pas"},
      {"\\\\srv\\share\\a\\x.dpr", "\\\\other\\share\\b\\d.pas", "\\\\other\\share\\b\\d.pas"},
      {"C:\\a\\x.dpr", "\\\\srv\\share\\d.pas", "\\\\srv\\share\\d.pas"},
      {"C:\\Äpfel\\x.dpr", "C:\\äpfel\\d.pas", "d.pas"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractRelativePath(c.base, c.dest), c.expected) << c.base << " -> " << c.dest;
  }
}

TEST(Paths, ExpandAgainstTheCurrentFolder) {
  struct Case {
    const char* name;
    const char* current;
    const char* expected;
  };
  // Surplus parent steps stop at the root, which for a server name is the share. "C:sub\f"
  // continues from the current folder because the drives agree, while "D:sub\f" starts at the root
  // of D. Slashes turn into backslashes, doubled ones collapse, and a trailing one survives. An
  // empty name stays empty instead of becoming the current folder.
  const Case cases[] = {
      {"d.pas", "C:\\Work", "C:\\Work\\d.pas"},
      {"d.pas", "C:\\Work\\", "C:\\Work\\d.pas"},
      {".\\sub\\d.pas", "C:\\Work", "C:\\Work\\sub\\d.pas"},
      {"..\\d.pas", "C:\\Work\\App", "C:\\Work\\d.pas"},
      {"..\\..\\..\\..\\d.pas", "C:\\Work\\App", "C:\\d.pas"},
      {"\\Tools\\x.exe", "C:\\Work", "C:\\Tools\\x.exe"},
      {"\\Tools\\x.exe", "\\\\srv\\share\\dir", "\\\\srv\\share\\Tools\\x.exe"},
      {"D:\\x\\..\\y", "C:\\Work", "D:\\y"},
      {"C:sub\\f", "C:\\Work", "C:\\Work\\sub\\f"},
      {"D:sub\\f", "C:\\Work", "D:\\sub\\f"},
      {"C:\\a\\\\b\\.\\c", "C:\\Work", "C:\\a\\b\\c"},
      {"C:/a/b/../c", "C:\\Work", "C:\\a\\c"},
      {"sub\\", "C:\\Work", "C:\\Work\\sub\\"},
      {".", "C:\\Work", "C:\\Work"},
      {"..", "C:\\Work", "C:\\"},
      {"..\\", "C:\\Work\\App", "C:\\Work\\"},
      {"C:\\", "D:\\", "C:\\"},
      {"C:", "C:\\Work", "C:\\Work"},
      {"\\\\srv\\share\\a\\..\\..\\b", "C:\\", "\\\\srv\\share\\b"},
      {"", "C:\\Work", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExpandFileName(c.name, c.current), c.expected) << c.name << " in " << c.current;
  }
}

TEST(Paths, SameFileNameIgnoresCase) {
  EXPECT_TRUE(SameFileName("C:\\Work\\Main.PAS", "c:\\work\\main.pas"));
  EXPECT_TRUE(SameFileName("C:\\Ärger\\ФАЙЛ.pas", "c:\\ärger\\файл.PAS"));
  EXPECT_FALSE(SameFileName("C:\\Work\\Main.pas", "C:\\Work\\Main.pa"));
  EXPECT_TRUE(IsAbsolutePath("C:\\x"));
  EXPECT_TRUE(IsAbsolutePath("\\\\srv\\share"));
  // A drive without a backslash after it still depends on the current folder, so it is not
  // absolute.
  EXPECT_FALSE(IsAbsolutePath("C:x"));
  EXPECT_FALSE(IsAbsolutePath("x\\y"));
}

}  // namespace

/*
 * Checks the two ini classes against real files and in-memory text: TIniFile, whose writes reach
 * the disk at once, and TMemIniFile, which holds its changes until UpdateFile. The fixture gives
 * each test an empty folder with one agreed file name; tests put raw bytes there, act through the
 * class and compare the raw bytes afterwards. Counting the folder's entries shows whether a write
 * left a temporary file behind. The atomicity test adds a second process that writes without pause
 * while the parent reads.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "ListItems.h"
#include "rtl/IniFile.h"

namespace {

using namespace rtl;
using namespace rtl::testing;
namespace fs = std::filesystem;

// The folder exists before the test body runs but the file does not, so a test that needs one must
// call Put first.
class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test processes that run side by side out of each
    // other's folders.
    dir_ = fs::temp_directory_path() /
           ("rtl_ini_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted earlier run with the same process id may have left, as FilesInFolder
    // would count it.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "vss.qrv";
  }
  void TearDown() override {
    // A test need not have created the file, and the throwing form of permissions would then make
    // the teardown itself fail.
    std::error_code ignored;
    fs::permissions(file_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_);
  }
  void Put(const std::string& content) {
    // Binary mode keeps CR LF and LF as given on any platform, which the line break checks rely
    // on.
    std::ofstream out(file_, std::ios::binary);
    out << content;
  }
  std::string Content() const {
    std::ifstream in(file_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::size_t FilesInFolder() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }
  fs::path dir_;
  fs::path file_;
};

// Each oddity here backs a row or list below: a key ahead of the first header, blanks around name
// and value, a comment, a line without an equals sign, a duplicate key in other case, quotes with
// inner blanks, and a section whose name merely begins like another one.
const char* const kSample =
    "stray=before any section\r\n"
    "[App.dpr]\r\n"
    "  SCPATH = /Work/App  \r\n"
    "; SCPATH=/commented\r\n"
    "broken line without equals\r\n"
    "SCDB=C:\\VSS\\srcsafe.ini\r\n"
    "scpath=/second/duplicate\r\n"
    "Quoted=\"  padded  \"\r\n"
    "\r\n"
    "[Default]\r\n"
    "SCPATH=/Work\r\n"
    "[app.DPR-Files]\r\n"
    "$/Work/App/Readme.txt=1\r\n"
    "$/Work/App/Help.hlp=1\r\n";

TEST_F(IniFileTest, ProfileRulesForReading) {
  Put(kSample);
  TIniFile ini(file_);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"App.dpr", "SCPATH", "/Work/App"},           // trimmed; first duplicate wins
      {"APP.DPR", "scdb", "C:\\VSS\\srcsafe.ini"},  // sections and keys without case
      {"App.dpr", "Quoted", "  padded  "},          // a quoted value loses its quotes only
      {"Default", "SCPATH", "/Work"},
      {"App.dpr", "broken line without equals", "(default)"},
      {"App.dpr", "; SCPATH", "(default)"},  // comment
      {"App.dpr", "stray", "(default)"},     // before any section
      {"Default", "SCDB", "(default)"},      // a section without the key
      {"Missing", "SCPATH", "(default)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ini.ReadString(c.section, c.key, "(default)"), c.expected)
        << c.section << "/" << c.key;
  }
  TStringList list;
  ini.ReadSections(list);
  EXPECT_EQ(Items(list), (Lines{"App.dpr", "Default", "app.DPR-Files"}));
  ini.ReadSection("app.dpr", list);
  // The duplicate scpath is listed once, in the spelling of its first occurrence; the comment and
  // the broken line are not keys.
  EXPECT_EQ(Items(list), (Lines{"SCPATH", "SCDB", "Quoted"}));
  ini.ReadSection("App.dpr-files", list);
  EXPECT_EQ(Items(list), (Lines{"$/Work/App/Readme.txt", "$/Work/App/Help.hlp"}));
  ini.ReadSectionValues("Default", list);
  EXPECT_EQ(Items(list), (Lines{"SCPATH=/Work"}));
  ini.ReadSectionValues("App.dpr", list);
  // Values come back as ReadString gives them, trimmed and without quotes, not as raw file lines.
  EXPECT_EQ(Items(list),
            (Lines{"SCPATH=/Work/App", "SCDB=C:\\VSS\\srcsafe.ini", "Quoted=  padded  "}));
  EXPECT_TRUE(ini.SectionExists("DEFAULT"));
  EXPECT_FALSE(ini.SectionExists("Nope"));
  EXPECT_TRUE(ini.ValueExists("App.dpr", "scdb"));
  EXPECT_FALSE(ini.ValueExists("Default", "SCDB"));
}

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndTheFirstWriteCreatesIt) {
  TIniFile ini(file_);
  EXPECT_EQ(ini.ReadString("A", "B", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadInteger("A", "B", 7), 7);
  TStringList list;
  // The stale entry proves that ReadSections empties the list even when there is nothing to read.
  list.Add("old");
  ini.ReadSections(list);
  EXPECT_EQ(list.Count(), 0);
  // Reading must not create the file as a side effect.
  EXPECT_FALSE(fs::exists(file_));
  ini.WriteString("App.dpr", "SCPATH", "/Work/App");
  EXPECT_EQ(Content(), "[App.dpr]\r\nSCPATH=/Work/App\r\n");
  EXPECT_EQ(FilesInFolder(), 1u);  // no temporary file left behind
}

TEST_F(IniFileTest, WritesKeepOrderCommentsAndLineBreaks) {
  Put("; project ties\n[One]\nA=1\n\n; about Two\n[Two]\nX = 1\n");
  TIniFile ini(file_);
  ini.WriteString("one", "B", "2");        // new key after the section's last key
  ini.WriteString("TWO", "x", "changed");  // existing key keeps its spelling
  ini.WriteString("Three", "Z", "3");      // new section at the end
  // B lands directly after A=1, ahead of the blank line, so the comment about Two stays with its
  // section. The appended section gets a blank line before it, and the new lines use the LF of the
  // existing text instead of CR LF.
  EXPECT_EQ(Content(),
            "; project ties\n[One]\nA=1\nB=2\n\n; about Two\n[Two]\nX=changed\n\n[Three]\nZ=3\n");
  TStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(Items(sections), (Lines{"One", "Two", "Three"}));
}

TEST_F(IniFileTest, IntegersBooleansAndDeletion) {
  TIniFile ini(file_);
  ini.WriteInteger("S", "Count", -12);
  ini.WriteBool("S", "Flag", true);
  ini.WriteString("S", "Hex", "$1F");
  ini.WriteString("S", "Text", "abc");
  EXPECT_EQ(ini.ReadInteger("S", "Count", 0), -12);
  // The dollar sign marks hex: 1 * 16 + 15 = 31. Text that is no number yields the default, as the
  // next check shows.
  EXPECT_EQ(ini.ReadInteger("S", "Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("S", "Text", 5), 5);
  EXPECT_TRUE(ini.ReadBool("S", "Flag", false));
  // Count holds -12, and a number other than zero reads as true.
  EXPECT_TRUE(ini.ReadBool("S", "Count", false));
  EXPECT_FALSE(ini.ReadBool("S", "Missing", false));
  EXPECT_EQ(ini.ReadString("S", "Flag", ""), "1");

  // The file is replaced behind the open object, which must pick up the new content. Section S
  // occurs twice, so K has three entries in it: first, second and third.
  Put("[S]\nK=first\nK=second\nL=1\n[T]\nK=t\n[s]\nK=third\n");
  ini.DeleteKey("s", "k");  // duplicates go too, nothing reappears
  EXPECT_FALSE(ini.ValueExists("S", "K"));
  EXPECT_EQ(ini.ReadString("S", "L", ""), "1");
  ini.EraseSection("S");  // every occurrence
  EXPECT_FALSE(ini.SectionExists("S"));
  // Both S blocks are gone, while the K of section T was touched by neither call.
  EXPECT_EQ(Content(), "[T]\nK=t\n");
}

TEST_F(IniFileTest, NamesAndValuesTheFormatCannotHoldAreRefused) {
  Put("[S]\nK=1\n");
  TIniFile ini(file_);
  // Writing these would change the meaning of the file: a line break in a value starts a new line,
  // A=B would read back as key A, ;K as a comment, and a bracket or line break in a section name
  // would end its header early.
  EXPECT_THROW(ini.WriteString("S", "K", "two\nlines"), EIniFileException);
  EXPECT_THROW(ini.WriteString("S", "A=B", "1"), EIniFileException);
  EXPECT_THROW(ini.WriteString("S", "", "1"), EIniFileException);
  EXPECT_THROW(ini.WriteString("S", ";K", "1"), EIniFileException);
  EXPECT_THROW(ini.WriteString("S]x", "K", "1"), EIniFileException);
  EXPECT_THROW(ini.WriteString("S\r\n[T", "K", "1"), EIniFileException);
  EXPECT_EQ(Content(), "[S]\nK=1\n");
}

TEST_F(IniFileTest, FailedWritesLoseNothing) {
  Put("[S]\nK=1\n");
  // Write permission is taken from owner, group and others alike, so the write has to be refused
  // whichever of them applies.
  fs::permissions(file_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  TIniFile ini(file_);
  try {
    ini.WriteString("S", "K", "2");
    FAIL() << "a read-only file was written";
  } catch (const EIniFileException& e) {
    EXPECT_NE(e.Message().find("Unable to write to"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("vss.qrv"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(ini.ReadString("S", "K", ""), "1");

  // The parent folder does not exist, and a write is expected to fail instead of creating it.
  TIniFile nowhere(dir_ / "no" / "folder" / "x.ini");
  EXPECT_THROW(nowhere.WriteString("S", "K", "1"), EIniFileException);
  // The one entry is vss.qrv itself, so neither failed write left a temporary file.
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(IniFileTest, PermissionsSurviveARewrite) {
  Put("[S]\nK=1\n");
  // Owner-only access differs from what a newly created file usually gets, so a rewrite that
  // replaces the file without copying its mode would show up here.
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  TIniFile(file_).WriteString("S", "K", "2");
  EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// Readers never see a torn file while a writer works, and a writer killed at any moment leaves
// either the old or the new file.
TEST_F(IniFileTest, WritesAreAtomicForReadersAndWhenKilled) {
  std::string content = "[Big]\n";
  for (int i = 0; i < 300; ++i) {
    content += "Key" + std::to_string(i) + "=value " + std::to_string(i) + "\n";
  }
  Put(content);
  // Key299 is the last line of the initial text, so a file cut short lacks it. The count is a
  // minimum because the writer adds Counter as key 301. An ASSERT inside the lambda leaves just
  // the lambda, so the callers have to ask HasFatalFailure.
  auto expectComplete = [&](const char* when) {
    TIniFile ini(file_);
    TStringList keys;
    ini.ReadSection("Big", keys);
    ASSERT_GE(keys.Count(), 300) << when;
    ASSERT_EQ(ini.ReadString("Big", "Key299", ""), "value 299") << when;
  };
  for (int round = 0; round < 3; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TIniFile ini(file_);
      // The loop has no exit; the child ends by SIGKILL and so never runs the parent's teardown,
      // which would delete the shared folder.
      for (int i = 0;; ++i) ini.WriteInteger("Big", "Counter", i);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < until) {
      expectComplete("while writing");
      // Leaves the loop instead of the test, so that the child is still killed and reaped before
      // the assertion further down returns.
      if (HasFatalFailure()) break;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_FALSE(HasFatalFailure());
    // Killed at an arbitrary point of a write, the child must have left a complete file; three
    // rounds try different moments.
    expectComplete("after the writer was killed");
  }
}

TEST(MemIniFile, ParsesTextAndWritesItBack) {
  TMemIniFile ini;
  // The text begins with a UTF-8 byte order mark, which must not hide the first header and has to
  // come back unchanged in Text.
  ini.SetText("\xEF\xBB\xBF[A]\r\nx=1\r\n[B]\r\ny = \"2\" \r\n");
  EXPECT_EQ(ini.ReadString("a", "X", ""), "1");
  EXPECT_EQ(ini.ReadString("b", "Y", ""), "\"2\"");  // kept as written in memory
  ini.WriteString("A", "z", "3");
  ini.DeleteKey("B", "y");
  EXPECT_EQ(ini.Text(), "\xEF\xBB\xBF[A]\r\nx=1\r\nz=3\r\n[B]\r\n");
  // Deleting the last key leaves the empty section in place.
  EXPECT_TRUE(ini.SectionExists("B"));
  EXPECT_FALSE(ini.ValueExists("B", "y"));
  EXPECT_THROW(ini.UpdateFile(), EIniFileException);  // no file to write to
}

TEST_F(IniFileTest, MemIniFileLoadsAndUpdatesItsFile) {
  Put("[S]\nK=1\n");
  TMemIniFile ini(file_);
  ini.WriteString("S", "K", "2");
  EXPECT_EQ(Content(), "[S]\nK=1\n");  // nothing written before UpdateFile
  ini.UpdateFile();
  EXPECT_EQ(Content(), "[S]\nK=2\n");
  TMemIniFile missing(dir_ / "missing.ini");
  TStringList sections;
  missing.ReadSections(sections);
  EXPECT_EQ(sections.Count(), 0);
}

}  // namespace

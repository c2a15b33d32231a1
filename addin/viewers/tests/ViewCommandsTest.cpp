// The view commands against real SourceSafe items, SS.EXE, the host IDE's model and a viewer
// program that records what it was given: temporary names, identical and binary files, the
// ignored-blanks case, edited buffers, the external difference program and the text viewer, and
// every temporary file gone afterwards.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ViewerTestSupport.h"
#include "addin/core/EQRVException.h"
#include "addin/settings/TRegDiffView.h"
#include "addin/settings/TRegOptions.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/viewers/TFrmFileDiff.h"
#include "addin/viewers/TQRVViewCommands.h"
#include "hostide/Module.h"
#include "vcl/RobotGTest.h"
#include "win/EnvironmentVariables.h"

namespace qrv {
namespace {

// Runs TQRVViewCommands end to end and judges it by what can be seen from outside: windows and
// messages, the viewer's log and the files left in the temporary folder. The fixture installs the
// viewer, creates the project and then lists the temporary folder. A test edits the local file,
// the IDE buffer or the stored settings, queues the windows it expects on a robot, and only then
// calls the command, because the call itself brings the windows up. The commands object is mostly
// a temporary, so its cleanup is over before the next statement looks for leftovers.
constexpr const char* kViewer = "C:\\Tools\\Viewer.exe";
constexpr const char* kLog = "C:\\Work\\viewer.log";

class ViewCommandsTest : public testing::ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    Install("proc_child", kViewer);
    // Set in this process's environment so that a viewer started from here can inherit it.
    win::SetEnvironmentVariable("QRV_VIEWER_LOG", std::string(kLog));
    project_ = QRVFactory()->CreateProject(kProject);
    // Listed last, so files the rest of the setup puts in the temporary folder do not count as
    // leftovers.
    tempBefore_ = TempFiles();
  }
  void TearDown() override {
    // The variable belongs to the whole process and would otherwise outlast the test.
    win::SetEnvironmentVariable("QRV_VIEWER_LOG", std::nullopt);
    // Released here because a member would otherwise live until the fixture is destroyed, after
    // the base class has torn down.
    project_.reset();
    ViewerTest::TearDown();
  }

  static std::set<std::string> TempFiles() {
    std::set<std::string> names;
    for (const win::TSearchRec& entry : win::FindFiles(win::GetTempPath() + "*.*"))
      names.insert(entry.Name);
    return names;
  }
  // The temporary files this test left behind.
  std::set<std::string> NewTempFiles() const {
    // Compared by name only: a file that was there before and has been overwritten does not show
    // up.
    std::set<std::string> left;
    for (const std::string& name : TempFiles())
      if (!tempBefore_.count(name)) left.insert(name);
    return left;
  }
  std::unique_ptr<TQRVItem> Item(const std::string& local) {
    // The item gets a bare pointer to the project, so it must not be used after TearDown has
    // released project_.
    return QRVFactory()->CreateItemFromFile(local, project_.get());
  }
  // The local copy of Main.pas made writable with new text, as after a check-out and an edit.
  static void Edit(const std::string& text) {
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(win::FileSetReadOnly(kMain, false));
    Write(kMain, text);
  }

  std::unique_ptr<TQRVProject> project_;
  std::set<std::string> tempBefore_;
};

TEST_F(ViewCommandsTest, TemporaryNamesAreMadeUniqueAndEveryCopyGoesWithTheObject) {
  const std::string temp = win::GetTempPath();
  Write(temp + "Main.pas", "taken");
  std::string second, third;
  {
    TQRVViewCommands commands;
    EXPECT_EQ(commands.MakeTempFileName("C:\\Elsewhere\\Other.pas"), temp + "Other.pas");
    second = commands.MakeTempFileName(kMain);
    ASSERT_EQ(second.rfind(temp + "Main-", 0), 0u) << second;
    ASSERT_EQ(second.substr(second.size() - 4), ".pas");
    // Cuts out what lies between "Main-" (5 characters) and ".pas" (4), hence the 9: "Main-42.pas"
    // has 11 characters, which leaves the 2 of "42".
    const std::string number = second.substr(temp.size() + 5, second.size() - temp.size() - 9);
    EXPECT_LT(std::stoi(number), 10000);
    EXPECT_FALSE(win::FileExists(second));  // named, not made
    EXPECT_EQ(commands.TempFiles().size(), 2u);
    // Once written, this name is taken as well as Main.pas, so the next request has to avoid both.
    Write(second, "copy");
    // Windows refuses to delete a read-only file, so the cleanup has to clear the attribute first.
    ASSERT_TRUE(win::FileSetReadOnly(second, true));
    third = commands.MakeTempFileName("Main.pas");
    EXPECT_NE(third, second);
    Write(third, "copy");
  }
  EXPECT_FALSE(win::FileExists(second));  // read-only, still deleted
  EXPECT_FALSE(win::FileExists(third));
  EXPECT_TRUE(win::FileExists(temp + "Main.pas"));  // not this object's
}

TEST_F(ViewCommandsTest, TheArgumentsOfSSExe) {
  TQRVViewCommands commands;
  EXPECT_EQ(commands.SSExePath, kSSExe);
  // Set explicitly, so the expected text does not depend on the stored setting.
  commands.IgnoreSpaces = false;
  // The comparison is exact, down to the two blanks after the second file. The quotes around the
  // output switches open before the dash, which keeps a path with blanks in one argument.
  EXPECT_EQ(commands.DiffArguments("C:\\A b.pas", "C:\\B.pas", "C:\\T\\Diff.txt"),
            "Diff \"C:\\A b.pas\" \"C:\\B.pas\"  -I- -Ds \"-O&C:\\T\\Diff.txt\" "
            "\"-O@C:\\T\\Diff.txt\"");
  commands.IgnoreSpaces = true;
  EXPECT_EQ(commands.DiffArguments("A", "B", "O"),
            "Diff \"A\" \"B\"  -I- -IW -Ds \"-O&O\" \"-O@O\"");
}

TEST_F(ViewCommandsTest, DifferencesOfAnItemAgainstItsLocalFile) {
  auto item = Item(kMain);
  vcl::TTestRobot robot;
  // Unchanged: identical, without running SS.EXE.
  robot.ExpectMessage("The files are identical", vcl::mrOk);
  TQRVViewCommands().ShowDifferences(*item);
  // Changed: the window over SourceSafe's version and the local file.
  Edit("unit Main;\r\n\r\ninterface\r\n\r\nuses Utils;\r\n\r\nimplementation\r\n\r\nend.\r\n");
  robot.ExpectForm("TFrmFileDiff", [](vcl::TCustomForm& form) {
    auto& diff = dynamic_cast<TFrmFileDiff&>(form);
    EXPECT_EQ(diff.stbarFileNames->Panels()->Items(0)->Text(), "/App/Main.pas Version:1");
    EXPECT_EQ(diff.stbarFileNames->Panels()->Items(1)->Text(), kMain);
    // Two lines were added, "uses Utils;" and a blank one; they are adjacent but count separately.
    EXPECT_EQ(diff.DiffCount, 2);
    EXPECT_EQ(diff.RightRows.LineText(diff.lbRightPane->ItemIndex()), "uses Utils;");
    diff.Close();
  });
  TQRVViewCommands().ShowDifferences(*item);
  // A missing local file.
  ASSERT_TRUE(win::DeleteFile(kMain));
  robot.ExpectMessage(std::string("File ") + kMain + " does not exist", vcl::mrOk);
  TQRVViewCommands().ShowDifferences(*item);
  robot.Verify();
  EXPECT_EQ(NewTempFiles(), std::set<std::string>{});
}

TEST_F(ViewCommandsTest, BlanksAloneAreIdenticalOnlyWhenIgnored) {
  auto item = Item(kMain);
  Edit("unit  Main;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
  vcl::TTestRobot robot;
  // Stored before the commands object is created; each call below uses a new object, so each runs
  // under the setting written just before it.
  QRVRegFactory()->CreateRegDiffView()->SetIgnoreSpaces(true);
  robot.ExpectMessage("The files are identical", vcl::mrOk);
  TQRVViewCommands().ShowDifferences(*item);
  QRVRegFactory()->CreateRegDiffView()->SetIgnoreSpaces(false);
  robot.ExpectForm("TFrmFileDiff", [](vcl::TCustomForm& form) {
    auto& diff = dynamic_cast<TFrmFileDiff&>(form);
    EXPECT_EQ(diff.DiffCount, 1);
    // The two versions of the first line are paired in one row as a change, which is why the count
    // is 1 and not a deletion plus an insertion.
    EXPECT_EQ(diff.LeftRows.Kind(0), lkChanged);
    form.Close();
  });
  TQRVViewCommands().ShowDifferences(*item);
}

TEST_F(ViewCommandsTest, AnEditedBufferIsComparedAsEdited) {
  auto item = Item(kMain);
  hostide::TModule* module = Ide().OpenFile(kMain);
  ASSERT_NE(module, nullptr);
  module->Buffer().SetReadOnly(false);
  // Only the buffer changes. The file on disk still equals SourceSafe's version, so comparing that
  // one would report identical files and the expected window would never open.
  ASSERT_TRUE(module->Buffer().ReplaceText(
      "unit Main;\r\n\r\ninterface\r\n\r\n// edited, not saved\r\nimplementation\r\n\r\nend.\r\n"));
  vcl::TTestRobot robot;
  robot.ExpectForm("TFrmFileDiff", [](vcl::TCustomForm& form) {
    auto& diff = dynamic_cast<TFrmFileDiff&>(form);
    EXPECT_EQ(diff.DiffCount, 1);
    // Rows count from 0: the four unchanged lines are 0 to 3, the inserted one is 4.
    EXPECT_EQ(diff.RightRows.LineText(4), "// edited, not saved");
    EXPECT_EQ(diff.RightRows.Kind(4), lkInserted);
    form.Close();
  });
  TQRVViewCommands().ShowDifferences(*item);
  EXPECT_EQ(NewTempFiles(), std::set<std::string>{});
}

TEST_F(ViewCommandsTest, BinaryFilesWithoutConverterAreOnlySaidToDiffer) {
  // The length is passed because the text contains a zero byte, at which a plain C string would
  // end after two characters.
  Write("C:\\Work\\App\\Data.bin", std::string("\x01\x02\0\x03", 4));
  ForceVSSProject(Database(), "/App")->Add("C:\\Work\\App\\Data.bin", "", ssapi::VSSFLAG_BINBINARY);
  ASSERT_TRUE(win::FileSetReadOnly("C:\\Work\\App\\Data.bin", false));
  Write("C:\\Work\\App\\Data.bin", std::string("\x01\x02\0\x04", 4));
  auto item = Item("C:\\Work\\App\\Data.bin");
  // A viewer is configured on purpose; without one, the missing log below would prove nothing.
  QRVRegFactory()->CreateRegOptions()->SetDifferenceViewer(kViewer);
  vcl::TTestRobot robot;
  robot.ExpectMessage("Binary files are different", vcl::mrOk);
  TQRVViewCommands().ShowDifferences(*item);
  EXPECT_FALSE(win::FileExists(kLog));  // no external program either
  EXPECT_EQ(NewTempFiles(), std::set<std::string>{});
}

TEST_F(ViewCommandsTest, AnExternalProgramKeepsItsTwoFilesAndNothingElseStays) {
  auto item = Item(kMain);
  Edit("unit Main;\r\nend.\r\n");
  QRVRegFactory()->CreateRegOptions()->SetDifferenceViewer(kViewer);
  TQRVViewCommands().ShowDifferences(*item);
  const std::string log = Read(kLog);
  // The log holds the path and then the text read from it, so the copy still existed when the
  // program ran.
  EXPECT_NE(log.find("file=" + win::GetTempPath() + "Main.pas\nunit Main;\r\n\r\ninterface"),
            std::string::npos)
      << log;
  // The second file is the local one itself, not a copy.
  EXPECT_NE(log.find(std::string("file=") + kMain + "\nunit Main;\r\nend.\r\n"), std::string::npos)
      << log;
  EXPECT_EQ(NewTempFiles(), std::set<std::string>{"Main.pas"});  // SourceSafe's copy stays
}

TEST_F(ViewCommandsTest, TheTextViewerReadsTheCopyBeforeItGoes) {
  auto item = Item(kMain);
  QRVRegFactory()->CreateRegOptions()->SetAsciiViewer(kViewer);
  item->ViewVCSVersion();
  // Compared whole, so exactly one file was passed; the last line feed comes from the log, not
  // from the file.
  EXPECT_EQ(Read(kLog), "file=" + win::GetTempPath() + "Main.pas\n" +
                            "unit Main;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n\n");
  // The copy may go only after the viewer has read it, so the command has to wait for the program.
  EXPECT_EQ(NewTempFiles(), std::set<std::string>{});
  // A viewer that cannot start.
  QRVRegFactory()->CreateRegOptions()->SetAsciiViewer("C:\\Tools\\Missing.exe");
  try {
    TQRVViewCommands().ViewFile(kMain, false);
    ADD_FAILURE() << "no error";
  } catch (const EQRVException& e) {
    // Setup put Viewer.exe in C:\Tools, so the folder exists and Windows reports a missing file; a
    // missing folder would give a different text.
    EXPECT_EQ(std::string(e.what()),
              "Can not run 'C:\\Tools\\Missing.exe' - The system cannot find the file specified.");
  }
}

}  // namespace
}  // namespace qrv

// The command sets against a real database and the host IDE's model: the tick modes of the file
// list dialogs, a check-out and check-in of the current file through their dialogs (the files
// reloaded only after the dialog has gone), the history's empty case, the composed project-open
// questions, and the programs the general commands start.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/core/EQRVException.h"
#include "addin/core/Globals.h"
#include "addin/operations/TFrmFileList.h"
#include "addin/operations/TFrmFileListBox.h"
#include "addin/operations/TFrmFileListComment.h"
#include "addin/operations/TQRVCommands.h"
#include "addin/operations/TQRVCommandsFactory.h"
#include "addin/operations/TQRVFilesCommands.h"
#include "addin/operations/TQRVListBox.h"
#include "addin/operations/TQRVProjectCommands.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "addin/sourcesafe/QRVProjectPaths.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/sourcesafe/tests/AssociationTestSupport.h"
#include "hostide/Module.h"
#include "rtl/DateTime.h"
#include "vcl/ListBox.h"
#include "vcl/RobotGTest.h"
#include "vcl/StdCtrls.h"
#include "win/EnvironmentVariables.h"

namespace qrv {
namespace {

// Records the IDE's reloads, and whether a file list dialog was still alive at each.
class TReloadLog : public hostide::TIdeShell {
 public:
  // One entry per reload, in order: the bare file name, with a suffix added when a file list
  // dialog was still alive.
  std::vector<std::string> events;
  void ModuleReloaded(hostide::TModule& m) override {
    bool dialogAlive = false;
    // The cast also matches classes derived from TFrmFileList, and once one is found the flag
    // stays true for the rest of the scan.
    for (int i = 0; i < vcl::Screen()->FormCount(); ++i)
      dialogAlive = dialogAlive || dynamic_cast<TFrmFileList*>(vcl::Screen()->Forms(i));
    // The suffix makes a reload that comes too early differ from the plain "Main.pas" the tests
    // compare with, so a wrong order fails as a text mismatch.
    events.push_back(rtl::ExtractFileName(m.FileName()) +
                     (dialogAlive ? " with the dialog open" : ""));
  }
};

// Sets up a project tied to SourceSafe, a files command set working on it, and a shell that logs
// reloads. The command set holds no current item until a test calls SetCurrent.
class CommandsTest : public testing::AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    AddToVSS("/App", kNew);  // $/App now holds Main.pas and New.pas
    // The shell is passed by address, so log_ has to be a member that lives through the whole
    // test.
    Ide("D3", &log_);
    project_ = QRVFactory()->CreateProject(kProject);
    ASSERT_TRUE(project_->HasVSSProject());
    files_ = QRVCommandsFactory()->CreateFilesCommands();
    files_->SetProject(project_.get());
  }
  void TearDown() override {
    // The command set was given a raw pointer to the project, so it goes first, and both go before
    // the base fixture is taken down.
    files_.reset();
    project_.reset();
    AssociationTest::TearDown();
  }

  // The item made here dies when this function returns, yet tests read GetCurrentItem()
  // afterwards. They rely on the command set not holding on to this pointer.
  void SetCurrent(const std::string& file) {
    std::unique_ptr<TQRVItem> item = QRVFactory()->CreateItemFromFile(file, project_.get());
    files_->SetCurrentItem(item.get());
  }

  // The rows of the dialog the robot meets, each "text" or "text [x]" when ticked; the dialog is
  // cancelled.
  static vcl::TRobot::THandler ReadRows(std::string& caption, std::vector<std::string>& rows) {
    // Both results are captured by reference and filled only when the dialog appears, so the
    // caller's variables must outlive the command. Rows are appended, never cleared: pass an empty
    // vector.
    return [&caption, &rows](vcl::TCustomForm& form) {
      caption = form.Caption();
      // A cast to a reference throws on a form of another class, so a wrong dialog cannot pass as
      // an empty list.
      auto& dialog = dynamic_cast<TFrmFileListBox&>(form);
      for (int i = 0; i < dialog.vlbFileList->Count(); ++i)
        rows.push_back(dialog.vlbFileList->Items()->Get(i) +
                       (dialog.vlbFileList->Checked(i) ? " [x]" : ""));
      form.SetModalResult(vcl::mrCancel);
    };
  }

  TReloadLog log_;
  // Declared before files_, so that even without TearDown the command set would be destroyed
  // before the project it points to.
  std::unique_ptr<TQRVProject> project_;
  std::unique_ptr<TQRVFilesCommands> files_;
};

// The cases share one command set and run in order. Each one ends by checking that the mode is
// back at 1, which is what the next case with mode -1 starts from.
TEST_F(CommandsTest, TickModeDecidesTheTickedRowsOfTheNextDialogOnly) {
  using Command = void (TQRVFilesCommands::*)(bool);
  using F = TQRVFilesCommands;
  struct Case {
    const char* name;
    Command command;
    const char* dialog;
    int mode;  // -1: the mode the command set has
    // When set, only New.pas is handed over through SetFiles, which is then the only ticked row.
    bool preset;
    const char* rows;
  };
  // With Main.pas current, mode 1 ticks just that file, mode 0 ticks nothing and mode 2 ticks
  // both. The preset case ticks New.pas although Main.pas is still the current file.
  const Case cases[] = {
      {"current (mode 1)", &F::CheckOutCurrent, "TFrmFileListComment", -1, false, "Main.pas [x]"},
      {"files, mode 1", &F::CheckOutFiles, "TFrmFileListComment", -1, false,
       "Main.pas [x], New.pas"},
      {"files, mode 0", &F::CheckOutFiles, "TFrmFileListComment", 0, false, "Main.pas, New.pas"},
      {"files, mode 2", &F::GetFiles, "TFrmFileListNoComment", 2, false,
       "Main.pas [x], New.pas [x]"},
      {"files, preset", &F::GetFiles, "TFrmFileListNoComment", -1, true, "Main.pas, New.pas [x]"},
  };
  SetCurrent(kMain);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.mode >= 0) files_->SetMode(c.mode);
    // Made outside the if so that the list handed to SetFiles is still alive while the command
    // runs.
    std::unique_ptr<TQRVItems> preset = QRVFactory()->CreateItems();
    if (c.preset) {
      preset->Add(QRVFactory()->CreateItemFromFile(kNew, project_.get()));
      files_->SetFiles(*preset);
      // SetFiles changes the mode by itself; no SetMode call is made for this case.
      EXPECT_EQ(files_->GetMode(), 3);
    }
    std::string caption;
    std::vector<std::string> rows;
    vcl::TTestRobot robot;
    robot.ExpectForm(c.dialog, ReadRows(caption, rows));
    (files_.get()->*c.command)(true);
    robot.Verify();
    std::string joined;
    // The separator is left out before the first row, giving for example "Main.pas [x], New.pas".
    for (const std::string& row : rows) joined += (joined.empty() ? "" : ", ") + row;
    EXPECT_EQ(joined, c.rows);
    // The dialog was cancelled, and still the mode set for it, be it 0, 2 or 3, has gone back to
    // 1.
    EXPECT_EQ(files_->GetMode(), 1);
  }
}

// Only the dialog class and caption are compared here; the rows are collected because ReadRows
// needs somewhere to put them.
TEST_F(CommandsTest, CaptionsAndEmptyListsFollowTheCommand) {
  struct Case {
    void (TQRVFilesCommands::*command)(bool);
    const char* dialog;
    const char* caption;
  };
  const Case cases[] = {
      {&TQRVFilesCommands::GetDifferent, "TFrmFileListNoComment", "Get Latest Version"},
      {&TQRVFilesCommands::CheckInFiles, "TFrmFileListCheckin", "Check In"},
      {&TQRVFilesCommands::RemoveFiles, "TFrmFileListNoComment", "Remove From Version Control"},
      {&TQRVFilesCommands::AddFiles, "TFrmFileListAdd", "Add To Version Control"},
  };
  SetCurrent(kMain);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    std::string caption;
    std::vector<std::string> rows;
    vcl::TTestRobot robot;
    // Nothing differs and nothing is checked out: those ask before their empty dialog.
    if (c.command == &TQRVFilesCommands::GetDifferent ||
        c.command == &TQRVFilesCommands::CheckInFiles)
      robot.ExpectMessage("No files were found for this operation.", vcl::mrYes);
    // Expected after the question, since Yes to "No files were found" leads on to the dialog with
    // an empty list.
    robot.ExpectForm(c.dialog, ReadRows(caption, rows));
    (files_.get()->*c.command)(true);
    robot.Verify();
    EXPECT_EQ(caption, c.caption);
  }
  // Declining the empty dialog ends the command; the mode set for it stays for the next.
  files_->SetMode(0);
  vcl::TTestRobot robot;
  // No form is expected after this No. Mode 0 then survives, unlike in the tick mode test, where a
  // dialog that was shown and cancelled put it back to 1.
  robot.ExpectMessage("No files were found for this operation.", vcl::mrNo);
  files_->CheckInFiles(true);
  EXPECT_EQ(files_->GetMode(), 0);
}

TEST_F(CommandsTest, CheckOutAndInOfTheCurrentFileReloadAfterTheDialogHasGone) {
  ASSERT_TRUE(Ide().OpenFile(kMain));
  SetCurrent(kMain);
  // Read-only is the state before the check-out; without this check the writeable test after it
  // would prove nothing.
  ASSERT_TRUE(win::FileIsReadOnly(kMain));
  {
    // The block ends this robot before the check-in makes its own.
    vcl::TTestRobot robot;
    robot.ExpectForm("TFrmFileListComment", [](vcl::TCustomForm& form) {
      EXPECT_EQ(form.Caption(), "Check Out");
      vcl::Click(form, "btnOKToAll");
    });
    files_->CheckOutCurrent(true);
  }
  EXPECT_FALSE(win::FileIsReadOnly(kMain));
  EXPECT_EQ(GetFileState(*files_->GetCurrentItem()), TQRVFileState::CheckedOutMe);
  // Exactly one reload, without the suffix, so the dialog was already gone when the IDE reloaded
  // the file.
  EXPECT_EQ(log_.events, std::vector<std::string>{"Main.pas"});

  // The text has to differ from the checked-out version: an unchanged check-in makes no new
  // version, and the test ends by expecting version 2.
  Write(kMain, "unit Main;\r\n\r\n// changed\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
  // Drops the check-out's reload so that the checks below see only those of the check-in.
  log_.events.clear();
  {
    vcl::TTestRobot robot;
    robot.ExpectForm("TFrmFileListCheckin", [](vcl::TCustomForm& form) {
      EXPECT_EQ(form.Caption(), "Check In");
      // The check-in dialog is reached through the comment dialog's class, which holds the memo.
      dynamic_cast<TFrmFileListComment&>(form).memoComment->SetText("from the menu");
      vcl::Click(form, "btnOKToAll");
    });
    files_->CheckInCurrent(true);
  }
  EXPECT_TRUE(win::FileIsReadOnly(kMain));
  EXPECT_EQ(GetFileState(*files_->GetCurrentItem()), TQRVFileState::CheckedIn);
  // The number of reloads is left open here: at least one, and none while the dialog was alive.
  // Without this line the loop would also pass on an empty log.
  ASSERT_FALSE(log_.events.empty());
  for (const std::string& event : log_.events) EXPECT_EQ(event, "Main.pas");
  EXPECT_EQ(Database().VSSItem("$/App/Main.pas", false)->VersionNumber(), 2);
}

TEST_F(CommandsTest, WithoutADialogTheOperationRunsOnTheListAndTheModeStays) {
  // Makes the file writeable without a check-out, which both lets the test overwrite it and brings
  // up the replace question.
  ASSERT_TRUE(win::FileSetReadOnly(kMain, false));
  Write(kMain, "changed on disk\r\n");
  SetCurrent(kMain);
  // Any value other than 1 would do: it shows that a run without a dialog does not put the mode
  // back to 1.
  files_->SetMode(0);
  vcl::TTestRobot robot;  // no file list dialog; a log without errors stays modeless
  robot.ExpectMessage("C:\\Work\\App\\Main.pas is writeable, replace?", vcl::mrYes);
  files_->GetCurrent(false);
  // Yes to the question replaced the local text with SourceSafe's.
  EXPECT_EQ(Read(kMain), "unit Main;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
  EXPECT_EQ(files_->GetMode(), 0);
}

TEST_F(CommandsTest, HistoryWithoutSourceSafeFilesOnlyWarns) {
  auto bare = QRVFactory()->CreateProject("C:\\Work\\Bare\\Bare.dpr");
  // bare is local to this test, so the command set must be pointed back at project_ before the
  // test ends; the second half does that.
  files_->SetProject(bare.get());
  vcl::TTestRobot robot;
  robot.ExpectMessage("Nothing was found for this command!", [](vcl::TCustomForm& box) {
    EXPECT_EQ(box.Caption(), "Quorvane");
    box.SetModalResult(vcl::mrOk);
  });
  files_->ShowHistory(true);
  robot.Verify();
  // With files: the history window over them, modal, captioned for the command.
  files_->SetProject(project_.get());
  robot.ExpectForm("TFrmHistory", [](vcl::TCustomForm& form) {
    EXPECT_EQ(form.Caption(), "Show History");
    EXPECT_GT(vcl::FindIn<vcl::TListBox>(form, "vlbFileList")->Items()->Count(), 0);
    form.SetModalResult(vcl::mrOk);
  });
  files_->ShowHistory(true);
  robot.Verify();
}

// Adding a project: the login's database, the project picked (here made) in "Add project to
// source control", then the add dialog with every local file of the project ticked.
TEST_F(CommandsTest, AddProjectTiesTheProjectAndOffersAllItsFilesTicked) {
  // With the root's working folder at C:\Work, the folder C:\Work\Fresh lines up with $/Fresh, the
  // path expected at the end.
  Database().VSSItem("$/", false)->SetLocalSpec("C:\\Work");
  // Calc is named with its file, so it belongs to the project; Forms has no "in" part and brings
  // no local file with it.
  Write("C:\\Work\\Fresh\\Fresh.dpr",
        "program Fresh;\r\n\r\nuses\r\n  Forms,\r\n  Calc in 'Calc.pas';\r\n\r\nbegin\r\nend.\r\n");
  Write("C:\\Work\\Fresh\\Calc.pas",
        "unit Calc;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
  ASSERT_TRUE(Ide().OpenProject("C:\\Work\\Fresh\\Fresh.dpr"));
  std::unique_ptr<TQRVProject> fresh = QRVFactory()->CreateProject("C:\\Work\\Fresh\\Fresh.dpr");
  ASSERT_FALSE(fresh->HasVSSProject());
  std::string caption;
  std::vector<std::string> rows;
  vcl::TTestRobot robot;
  // The forms are expected in this order: the project is created and accepted first, and only then
  // are its files offered.
  robot
      .ExpectForm("TFrmAddProject",
                  [](vcl::TCustomForm& form) {
                    vcl::Click(form, "btnCreate");
                    vcl::Click(form, "btnOK");
                  })
      .ExpectForm("TFrmFileListAdd", ReadRows(caption, rows));
  QRVCommandsFactory()->CreateProjectCommands()->AddProject(fresh.get());
  robot.Verify();
  // AddProject changes the object it was given, so the tie shows on fresh itself without making
  // the project again.
  ASSERT_TRUE(fresh->HasVSSProject());
  EXPECT_EQ(fresh->GetVSSProject()->Spec(), "$/Fresh");
  EXPECT_EQ(caption, "Add To Version Control");
  // An empty list would pass the loop below without checking a single tick.
  ASSERT_FALSE(rows.empty());
  for (const std::string& row : rows) EXPECT_NE(row.find(" [x]"), std::string::npos) << row;
  // Cancelled there: nothing was added.
  EXPECT_EQ(FindVSSProject(Database(), "/Fresh")->Items(false)->Count(), 0);
}

TEST(SyncQuestionTest, ComposedFromTheCounts) {
  struct Case {
    int newFiles, changed;
    const char* text;
  };
  // A count of zero drops its part of the sentence. Each count picks "file" or "files" for itself,
  // but the closing words follow the sum: 1 and 1 give "1 new file" and "1 file", yet "these
  // files".
  const Case cases[] = {
      {1, 0, "Project Demo has 1 new file in SourceSafe. Would you like to get this file now?"},
      {2, 1,
       "Project Demo has 2 new files in SourceSafe, and 1 file that has changed in SourceSafe. "
       "Would you like to get these files now?"},
      {0, 1,
       "Project Demo has 1 file that has changed in SourceSafe. Would you like to get this file "
       "now?"},
      {0, 3,
       "Project Demo has 3 files that has changed in SourceSafe. Would you like to get these "
       "files now?"},
      {1, 1,
       "Project Demo has 1 new file in SourceSafe, and 1 file that has changed in SourceSafe. "
       "Would you like to get these files now?"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SyncOnOpenQuestion("Demo", c.newFiles, c.changed, "SourceSafe"), c.text);
  EXPECT_EQ(SyncOnCloseQuestion("Demo"),
            "Project Demo is not synchronized, Would you like to synchronize it now?");
}

class GeneralCommandsTest : public testing::AssociationTest {
 protected:
  // The space in the path is why the update program appears in double quotes in the expected
  // error.
  static constexpr const char* kInstall = "C:\\Program Files\\Quorvane";
  static constexpr const char* kArgs = "C:\\Work\\args.txt";
  void SetUp() override {
    AssociationTest::SetUp();
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("\\" + QRVGlobals()->RegRoot, true));
    registry.WriteString("PATH", kInstall);
  }
  void TearDown() override {
    // Removes the variable, which belongs to the whole test process and would otherwise be
    // inherited by programs started in later tests.
    win::SetEnvironmentVariable("PROC_CHILD_ARGS", std::nullopt);
    AssociationTest::TearDown();
  }
};

TEST_F(GeneralCommandsTest, CheckUpdatesStartsTheUpdateProgramAndAQuietOneRecordsTheDate) {
  std::unique_ptr<TQRVCommands> commands = QRVCommandsFactory()->CreateCommands();
  // A new options object at each call, so a change made through one is seen by the next only if it
  // was really stored.
  auto options = [] { return QRVRegFactory()->CreateRegOptions(); };
  // Not installed: said with the quoted program, and no date recorded.
  try {
    commands->CheckUpdates(true);
    ADD_FAILURE() << "no exception";
  } catch (const EQRVException& e) {
    // Only the start of the message is compared; the reason after the dash comes from the system
    // and is left open.
    EXPECT_EQ(e.Message().rfind("Can not run '\"C:\\Program Files\\Quorvane\\QRVUpd.exe\"' - ", 0),
              0u)
        << e.Message();
  }
  options()->SetCheckEvery(1);
  // The failed start above was a quiet one, and the check is still due: a date is recorded only
  // once the program has started.
  EXPECT_TRUE(options()->IsUpdateCheckDue());

  Install("proc_child", std::string(kInstall) + "\\QRVUpd.exe");
  // The started program inherits this variable and writes its arguments to the named file, one to
  // a line.
  win::SetEnvironmentVariable("PROC_CHILD_ARGS", kArgs);
  const std::string pid = std::to_string(win::GetCurrentProcessId());
  commands->CheckUpdates(false);
  EXPECT_EQ(Read(kArgs), "Delphi\\3.0\n" + pid + "\n");
  // A check that is not quiet starts the program but leaves the date alone, so the check stays
  // due.
  EXPECT_TRUE(options()->IsUpdateCheckDue());
  commands->CheckUpdates(true);
  // The whole file is compared: the second start replaced the first one's lines and added "Quiet"
  // as a third argument.
  EXPECT_EQ(Read(kArgs), "Delphi\\3.0\n" + pid + "\nQuiet\n");
  EXPECT_FALSE(options()->IsUpdateCheckDue());
}

TEST_F(GeneralCommandsTest, ProgramsThatCannotStartAreSaid) {
  try {
    RunProgram("C:\\Nowhere\\Tool.exe", "x");
    ADD_FAILURE() << "no exception";
  } catch (const EQRVException& e) {
    // RunProgram reports the program as it was passed, here without the double quotes seen for the
    // update program.
    EXPECT_EQ(e.Message().rfind("Can not run 'C:\\Nowhere\\Tool.exe' - ", 0), 0u) << e.Message();
  }
  std::unique_ptr<TQRVCommands> commands = QRVCommandsFactory()->CreateCommands();
  // (The help viewer is found beside this test program; Help is shown end to end in the IDE.)
  // SourceSafe's explorer is started from SourceSafe's folder when no window of it is open.
  try {
    commands->RunSourceSafeExplorer();
    ADD_FAILURE() << "no exception";
  } catch (const EQRVException& e) {
    // Searched for anywhere in the message, because the folder in front of the program name is not
    // fixed by this test.
    EXPECT_NE(e.Message().find("\\SSEXP.EXE' - "), std::string::npos) << e.Message();
  }
}

TEST_F(GeneralCommandsTest, ARunningExplorerWindowIsBroughtForward) {
  vcl::TForm* other = new vcl::TForm(nullptr);
  other->SetCaption("Visual SourceSafe Explorer - Data");
  other->Show();
  // Minimized first, so that the return to the normal state can only come from the command.
  other->SetWindowState(vcl::wsMinimized);
  // With no such window open this same call throws in the test above; here it returns, having
  // found the window by its caption.
  QRVCommandsFactory()->CreateCommands()->RunSourceSafeExplorer();
  EXPECT_EQ(other->WindowState(), vcl::wsNormal);
  // The form has no owner, so the test deletes it; left open, it would be found as a running
  // explorer by later calls.
  delete other;
}

}  // namespace
}  // namespace qrv

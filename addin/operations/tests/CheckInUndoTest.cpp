// Check in and undo check-out against a real database: the conflict path (by version and conflict
// file), the base version of the user's own check-out, the "DontCheckIn" masks, and the question
// before an undo loses changes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/operations/TFrmExecuteLog.h"
#include "addin/operations/TQRVExecuteCheckIn.h"
#include "addin/operations/TQRVExecuteFactory.h"
#include "addin/operations/TQRVExecuteUndoCheckOut.h"
#include "addin/settings/TFlags.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/sourcesafe/tests/AssociationTestSupport.h"
#include "hostide/Module.h"
#include "rtl/StringList.h"
#include "vcl/RobotGTest.h"

namespace qrv {
namespace {

constexpr const char* kConflict = "C:\\Work\\App\\Main.org";
constexpr const char* kBobFile = "C:\\Bob\\Main.pas";
const std::string kUnit = "unit Main;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n";
const std::string kInfo = std::string("C:\\Work\\App\\Main.pas") +
                          " - The file can not be checked in, because there are conflicts. "
                          "Please resolve all conflicts before checking the file in.";
const std::string kCheckInNow = "Would you like to check it in now?";

class CheckInUndoTest : public testing::AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    Ide();  // the IDE's tool services save the files
    project = QRVFactory()->CreateProject(kProject);
    ASSERT_TRUE(project->HasVSSProject());
  }
  void TearDown() override {
    list.reset();
    project.reset();
    AssociationTest::TearDown();
  }

  ssapi::ComPtr<ssapi::IVSSItem> MainItem() { return Database().VSSItem("$/App/Main.pas", false); }
  void CheckOutMain() { MainItem()->Checkout("", kMain, ssapi::VSSFLAG_CHKEXCLUSIVENO); }
  // The list of the files, made as the builders make it.
  TQRVItems& ListOf(std::initializer_list<const char*> files) {
    list = QRVFactory()->CreateItems();
    for (const char* file : files) list->Add(QRVFactory()->CreateItemFromFile(file, project.get()));
    return *list;
  }
  // Runs the operation over the list; the log's lines, when it came back modal with errors.
  // Runs the operation over the list; the lines that failed. The log comes back modal only after
  // errors: a run that should succeed expects nothing of the robot.
  std::vector<std::string> Run(TQRVExecute& op, vcl::TTestRobot& robot,
                               const std::string& comment = "", bool modal = false) {
    if (modal) robot.ExpectForm("TFrmExecuteLog", [&](vcl::TCustomForm&) { op.GetLog()->Close(); });
    op.SetItems(list.get());
    op.Execute(comment);
    std::vector<std::string> failed;
    for (int i = 0; i < op.GetLog()->lbLog->Count(); ++i)
      if (op.GetLog()->IsErrorLine(i)) failed.push_back(op.GetLog()->lbLog->Items()->Get(i));
    return failed;
  }
  // Another user of the same database, with a check-out of Main.pas into C:\Bob.
  ssapi::ComPtr<ssapi::IVSSDatabase> BobChecksOutMain() {
    ssapi::ComPtr<ssapi::IVSSDatabase>(&Database())
        .As<ssapi::IVSSDatabase2>()
        ->AddUser("Bob", "pw");
    ssapi::ComPtr<ssapi::IVSSDatabase> bob = ssapi::CreateVSSDatabase();
    bob->Open(std::string(kDatabaseFolder) + "\\srcsafe.ini", "Bob", "pw");
    EXPECT_TRUE(win::ForceDirectories("C:\\Bob"));
    bob->VSSItem("$/App/Main.pas", false)->Checkout("", kBobFile, ssapi::VSSFLAG_CHKEXCLUSIVENO);
    return bob;
  }

  std::unique_ptr<TQRVProject> project;
  std::unique_ptr<TQRVItems> list;
};

TEST_F(CheckInUndoTest, TheFactoryMakesEachOperationAndTheirFiltersFollowTheCheckOut) {
  TExecutePtr<TQRVExecute> checkIn = QRVExecuteFactory()->CreateCheckIn();
  TExecutePtr<TQRVExecute> undo = QRVExecuteFactory()->CreateUndoCheckOut();
  ASSERT_TRUE(dynamic_cast<TQRVExecuteCheckIn*>(checkIn.get()));
  ASSERT_TRUE(dynamic_cast<TQRVExecuteUndoCheckOut*>(undo.get()));
  TQRVItems& files = ListOf({kMain, kNew});
  EXPECT_FALSE(checkIn->CanExecute(*files.GetItem(0)));
  EXPECT_FALSE(undo->CanExecute(*files.GetItem(0)));
  CheckOutMain();
  files.GetItem(0)->MarkStale();
  EXPECT_TRUE(checkIn->CanExecute(*files.GetItem(0)));
  EXPECT_TRUE(undo->CanExecute(*files.GetItem(0)));
  EXPECT_FALSE(checkIn->CanExecute(*files.GetItem(1)));  // not in $/App
}

// The masks match the SourceSafe name: a bare name without wildcards excludes the file from
// check-in lists even when it is checked out to the user.
TEST_F(CheckInUndoTest, MasksKeepFilesOutOfCheckInLists) {
  CheckOutMain();
  struct Case {
    const char* masks;
    bool offered;
  } const cases[] = {{"", true},
                     {"*.res", true},
                     {"Main.pas", false},
                     {"*.PAS", false},
                     {"C:\\Work\\App\\Main.pas", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.masks);
    rtl::TStringList masks;
    if (*c.masks) masks.Add(c.masks);
    QRVRegFactory()->CreateRegOptions()->WriteDontCheckIn(masks);
    TExecutePtr<TQRVExecute> op = QRVExecuteFactory()->CreateCheckIn();
    EXPECT_EQ(op->CanExecute(*ListOf({kMain}).GetItem(0)), c.offered);
  }
}

// A check-in that makes no new version never looks for the conflict file, even when one lies
// there; a changed file checks in with the comment and the keep flag, and is reloaded.
TEST_F(CheckInUndoTest, ACheckInWithoutNewVersionNeverLooksForTheConflictFile) {
  CheckOutMain();
  Write(kConflict, "left from an earlier merge");
  ListOf({kMain});
  TExecutePtr<TQRVExecute> op = QRVExecuteFactory()->CreateCheckIn();
  vcl::TTestRobot robot;  // no question
  EXPECT_EQ(Run(*op, robot, "nothing changed"), std::vector<std::string>{});
  EXPECT_EQ(MainItem()->VersionNumber(), 1);
  EXPECT_EQ(MainItem()->IsCheckedOut(), ssapi::VSSFILE_NOTCHECKEDOUT);
}

// The conflict test looks only at the version and the conflict file: a stale conflict file beside
// a file that is checked in normally still opens the merge and the question; the checked-in file
// is not overwritten by the stale content, and nothing is undone in SourceSafe.
TEST_F(CheckInUndoTest, AStaleConflictFileStillStartsTheConflictQuestion) {
  CheckOutMain();
  Write(kMain, kUnit + "// changed\r\n");
  Write(kConflict, "left from an earlier merge");
  ListOf({kMain});
  TExecutePtr<TQRVExecute> op = QRVExecuteFactory()->CreateCheckIn();
  vcl::TTestRobot robot;
  robot.ExpectMessage(kInfo, vcl::mrOk);
  // The merge window over the file and the stale conflict file: no conflict blocks to resolve;
  // leaving it without saving keeps the file, which holds no merge of SourceSafe's.
  robot.ExpectForm("TFrmFileMerge", [](vcl::TCustomForm& form) { form.Close(); });
  robot.ExpectMessage("Conflicts have been resolved. Save the file?", vcl::mrNo);
  robot.ExpectMessage("Would you like to check it in now?", vcl::mrNo);
  const std::vector<std::string> lines = Run(*op, robot, "a change", true);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind(std::string(kMain) + " - All conflicts should be resolved", 0), 0u)
      << lines[0];
  EXPECT_EQ(Read(kMain), kUnit + "// changed\r\n");
  EXPECT_EQ(MainItem()->VersionNumber(), 2);
  EXPECT_EQ(static_cast<TQRVExecuteAndReload&>(*op).GetReloadList()->Count(), 0);
}

// Two users with the file checked out: the second check-in merges, leaves conflict blocks in the
// file and the user's own version in the conflict file; the user is told, leaves the merge window
// without saving (the own version comes back), and Yes checks that in.
TEST_F(CheckInUndoTest, ASecondCheckInWithConflictsAsksBeforeItGoesIn) {
  CheckOutMain();
  ssapi::ComPtr<ssapi::IVSSDatabase> bob = BobChecksOutMain();
  Write(kBobFile, "unit Main;\r\n\r\ninterface\r\n\r\nimplementation\r\n// Bob\r\nend.\r\n");
  bob->VSSItem("$/App/Main.pas", false)->Checkin("Bob's", kBobFile, 0);
  ASSERT_EQ(MainItem()->VersionNumber(), 2);
  const std::string mine =
      "unit Main;\r\n\r\ninterface\r\n\r\nimplementation\r\n// Admin\r\nend.\r\n";
  Write(kMain, mine);
  ListOf({kMain});
  TExecutePtr<TQRVExecute> op = QRVExecuteFactory()->CreateCheckIn();
  std::string merged, conflictFile;
  vcl::TTestRobot robot;
  robot.ExpectMessage(kInfo, [&](vcl::TCustomForm& form) {
    merged = Read(kMain);
    conflictFile = Read(kConflict);
    form.SetModalResult(vcl::mrOk);
  });
  // The merge window: leaving it without saving puts the user's own version back.
  robot.ExpectForm("TFrmFileMerge", [](vcl::TCustomForm& form) { form.Close(); });
  robot.ExpectMessage("Save the file?", vcl::mrNo);
  robot.ExpectMessage(kCheckInNow, vcl::mrYes);
  op->SetItems(list.get());
  op->Execute("mine");
  EXPECT_NE(merged.find("Bob"), std::string::npos);
  EXPECT_NE(merged.find("Admin"), std::string::npos);
  EXPECT_EQ(conflictFile, mine);
  EXPECT_EQ(MainItem()->VersionNumber(), 3);
  // What went in is the own version, put back when the merge was left unsaved.
  EXPECT_NE(Read(kMain).find("// Admin"), std::string::npos);
  EXPECT_EQ(Read(kMain).find("// Bob"), std::string::npos);
  EXPECT_EQ(MainItem()->IsCheckedOut(), ssapi::VSSFILE_NOTCHECKEDOUT);
}

// Check-in first saves a file the IDE has open; a file the IDE cannot save fails and stays checked
// out.
TEST_F(CheckInUndoTest, CheckInSavesTheFileInTheIDEFirst) {
  for (const bool savable : {true, false}) {
    SCOPED_TRACE(savable);
    CheckOutMain();
    hostide::TModule* module = Ide().OpenFile(kMain);
    ASSERT_TRUE(module);
    module->Buffer().SetCursor({1, 0});
    ASSERT_TRUE(module->Buffer().InsertText("// edited in the IDE\r\n"));
    if (!savable) {
      ASSERT_TRUE(win::SetFileAttributes(kMain, win::FILE_ATTRIBUTE_READONLY));
    }
    ListOf({kMain});
    TExecutePtr<TQRVExecute> op = QRVExecuteFactory()->CreateCheckIn();
    vcl::TTestRobot robot;
    const std::vector<std::string> failed = Run(*op, robot, "", !savable);
    if (savable) {
      EXPECT_TRUE(failed.empty());
      EXPECT_EQ(MainItem()->VersionNumber(), 2);
      EXPECT_NE(Read(kMain).find("// edited in the IDE"), std::string::npos);
    } else {
      EXPECT_EQ(failed, (std::vector<std::string>{std::string(kMain) +
                                                  " - File must be saved before check in"}));
      EXPECT_EQ(MainItem()->IsCheckedOut(), ssapi::VSSFILE_CHECKEDOUT_ME);
      EXPECT_EQ(MainItem()->VersionNumber(), 2);
    }
    Ide().CloseFile(kMain);
  }
}

// The base version is the user's own check-out's, its name compared exactly: "ADMIN" is not the
// check-out of "Admin", so the item's version counts.
TEST_F(CheckInUndoTest, TheBaseVersionIsTheUsersOwnCheckOutByItsExactName) {
  CheckOutMain();
  ssapi::ComPtr<ssapi::IVSSDatabase> bob = BobChecksOutMain();
  Write(kBobFile, kUnit + "// Bob\r\n");
  bob->VSSItem("$/App/Main.pas", false)->Checkin("", kBobFile, 0);
  bob->VSSItem("$/App/Main.pas", false)->Checkout("", kBobFile, ssapi::VSSFLAG_CHKEXCLUSIVENO);
  ssapi::ComPtr<ssapi::IVSSItem> item = MainItem();
  EXPECT_EQ(BaseVersion(*item, "Admin"), 1);
  EXPECT_EQ(BaseVersion(*item, "Bob"), 2);
  EXPECT_EQ(BaseVersion(*item, "ADMIN"), 2);
  EXPECT_EQ(BaseVersion(*item, "bob"), 2);
}

// Undo asks only when the local file exists and differs; No keeps the check-out.
TEST_F(CheckInUndoTest, UndoAsksOnlyBeforeLosingChanges) {
  struct Case {
    const char* name;
    int change;  // 0 same, 1 changed, 2 missing
    vcl::TModalResult answer;
    bool undone;
  } const cases[] = {{"unchanged", 0, vcl::mrNone, true},
                     {"missing", 2, vcl::mrNone, true},
                     {"changed, Yes", 1, vcl::mrYes, true},
                     {"changed, No", 1, vcl::mrNo, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckOutMain();
    if (c.change == 1) Write(kMain, kUnit + "// lost?\r\n");
    if (c.change == 2) {
      ASSERT_TRUE(win::DeleteFile(kMain));
    }
    ListOf({kMain});
    TExecutePtr<TQRVExecute> op = QRVExecuteFactory()->CreateUndoCheckOut();
    vcl::TTestRobot robot;
    if (c.answer != vcl::mrNone)
      robot.ExpectMessage(std::string(kMain) + " has changed. Undo check out and lose changes?",
                          c.answer);
    const std::vector<std::string> failed = Run(*op, robot, "", !c.undone);
    EXPECT_EQ(MainItem()->IsCheckedOut(),
              c.undone ? ssapi::VSSFILE_NOTCHECKEDOUT : ssapi::VSSFILE_CHECKEDOUT_ME);
    if (c.undone) {
      EXPECT_TRUE(failed.empty());
      EXPECT_EQ(Read(kMain), kUnit);  // the local copy is SourceSafe's again
    } else {
      EXPECT_EQ(failed,
                (std::vector<std::string>{std::string(kMain) + " - File has been changed"}));
      MainItem()->UndoCheckout(kMain, ssapi::VSSFLAG_DELNOREPLACE);
    }
  }
}

}  // namespace
}  // namespace qrv

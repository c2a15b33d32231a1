// Get and check-out against a real database, real local files and SS.EXE: the replace modes and
// the writeable question with its remembered answers, the folder question, another user's
// check-out, pinned files (refused, or branched when shared) and who decides on the pinned test.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "OperationTestSupport.h"
#include "addin/operations/TFrmExecuteLog.h"
#include "addin/operations/TQRVExecuteCheckOut.h"
#include "addin/operations/TQRVExecuteFactory.h"
#include "addin/operations/TQRVExecuteGet.h"
#include "addin/settings/TRegOptions.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "vcl/RobotGTest.h"

namespace qrv {
namespace {

using ssapi::ComPtr;

std::string Local(int n) { return "C:\\Work\\App\\W" + std::to_string(n) + ".pas"; }
std::string Original(int n) { return "unit W" + std::to_string(n) + "; // from SourceSafe\r\n"; }
constexpr const char* kEdited = "// edited without a check-out\r\n";

// $/App/W1.pas ... W4.pas, each with a read-only local copy as after a check-in.
class GetCheckOutTest : public testing::AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    for (int n = 1; n <= 4; ++n) {
      Write(Local(n), Original(n));
      AddToVSS("/App", Local(n));
    }
    project = QRVFactory()->CreateProject(kProject);
    list = QRVFactory()->CreateItems();
  }
  void TearDown() override {
    list.reset();
    project.reset();
    AssociationTest::TearDown();
  }

  // The local copies of these files become writeable and changed.
  static void EditWithoutCheckOut(const std::vector<int>& files) {
    for (int n : files) {
      ASSERT_TRUE(win::FileSetReadOnly(Local(n), false));
      ASSERT_TRUE(win::WriteFileText(Local(n), kEdited));
    }
  }
  void List(const std::vector<int>& files) {
    list->Clear();
    for (int n : files) list->Add(QRVFactory()->CreateItemFromFile(Local(n), project.get()));
  }
  template <class Op>
  TExecutePtr<Op> Make() {
    TExecutePtr<Op> op(new Op);
    op->SetItems(list.get());
    return op;
  }
  // The log lines after a run.
  static std::vector<std::string> Lines(TQRVExecute& op) {
    std::vector<std::string> lines;
    for (int i = 0; i < op.GetLog()->lbLog->Count(); ++i)
      lines.push_back(op.GetLog()->lbLog->Items()->Get(i));
    return lines;
  }
  // Runs the whole list; a modal log (after errors) is read and closed.
  std::vector<std::string> Run(vcl::TTestRobot& robot, TQRVExecute& op, bool expectErrors) {
    std::vector<std::string> lines;
    if (expectErrors)
      robot.ExpectForm("TFrmExecuteLog", [&](vcl::TCustomForm& form) {
        lines = Lines(op);
        form.SetModalResult(vcl::mrCancel);
      });
    op.Execute("");
    robot.Verify();
    return expectErrors ? lines : Lines(op);
  }
  static std::string Ok(int n) { return Local(n) + " - OK"; }
  static std::string Failed(int n, const std::string& message) {
    return Local(n) + " - " + message;
  }
  // Runs SS.EXE in this environment (logged in as Admin); its exit code.
  static unsigned RunSS(const std::vector<std::string>& arguments) {
    std::vector<std::string> line{kSSExe};
    line.insert(line.end(), arguments.begin(), arguments.end());
    auto process = win::TProcess::Create(win::BuildCommandLine(line));
    EXPECT_NE(process, nullptr);
    if (!process) return 999;
    EXPECT_EQ(process->Wait(60000), win::WAIT_OBJECT_0);
    return process->ExitCode();
  }
  ComPtr<ssapi::IVSSItem> VSSFile(int n) {
    return Database().VSSItem("$/App/W" + std::to_string(n) + ".pas", false);
  }
  // Another user of the database, logged in through a database object of their own.
  ComPtr<ssapi::IVSSDatabase> OtherUser(const std::string& name) {
    ComPtr<ssapi::IVSSDatabase>(&Database()).As<ssapi::IVSSDatabase2>()->AddUser(name, "pw");
    ComPtr<ssapi::IVSSDatabase> db = ssapi::CreateVSSDatabase();
    db->Open(kIni, name, "pw");
    return db;
  }

  std::unique_ptr<TQRVProject> project;
  std::unique_ptr<TQRVItems> list;
};

TEST_F(GetCheckOutTest, TheFactoryMakesEachKindAndTheirFiltersFollowTheFileState) {
  TExecutePtr<TQRVExecute> get = QRVExecuteFactory()->CreateGet();
  TExecutePtr<TQRVExecute> checkOut = QRVExecuteFactory()->CreateCheckOut();
  EXPECT_EQ(get->ClassName(), "TQRVExecuteGet");
  EXPECT_EQ(checkOut->ClassName(), "TQRVExecuteCheckOut");
  EXPECT_EQ(static_cast<TQRVExecuteCheckOut*>(checkOut.get())->GetSSExePath(), kSSExe);
  auto mine = QRVFactory()->CreateItemFromFile(Local(1), project.get());
  auto notInSourceSafe = QRVFactory()->CreateItemFromFile(kNew, project.get());
  EXPECT_TRUE(get->CanExecute(*mine));
  EXPECT_FALSE(get->CanExecute(*notInSourceSafe));
  EXPECT_TRUE(checkOut->CanExecute(*mine));
  EXPECT_FALSE(checkOut->CanExecute(*notInSourceSafe));
  VSSFile(1)->Checkout("", Local(1), 0);
  mine->MarkStale();
  EXPECT_TRUE(get->CanExecute(*mine));
  EXPECT_FALSE(checkOut->CanExecute(*mine));
}

// Skip: a writeable copy is left alone and still logged OK, without a reload; a read-only one is
// fetched. Nothing to reload for the skipped file.
TEST_F(GetCheckOutTest, SkipLeavesAWriteableCopyAloneAndLogsItAsDone) {
  EditWithoutCheckOut({1});
  ASSERT_TRUE(win::FileSetReadOnly(Local(3), false));
  ASSERT_TRUE(win::DeleteFile(Local(3)));
  List({1, 3});
  auto get = Make<TQRVExecuteGet>();
  get->GetFlags()->ReplaceFlag = 192;
  vcl::TTestRobot robot;
  EXPECT_EQ(Run(robot, *get, false), (std::vector<std::string>{Ok(1), Ok(3)}));
  EXPECT_EQ(Read(Local(1)), kEdited);
  EXPECT_EQ(Read(Local(3)), Original(3));
  EXPECT_TRUE(win::FileIsReadOnly(Local(3)));
  ASSERT_EQ(get->GetReloadList()->Count(), 1);
  EXPECT_EQ(get->GetReloadList()->GetItem(0)->GetSpec(), "/App/W3.pas");
}

// Ask over four writeable copies: Yes, No, Yes to All, and the fourth replaced without a question.
// No to All fails every later writeable copy without a question. The replace part of the flag set
// is left as it was.
TEST_F(GetCheckOutTest, AskModeQuestionsAndTheirAnswersForAll) {
  struct Case {
    const char* name;
    std::vector<vcl::TModalResult> answers;
    std::vector<bool> replaced;
  };
  const Case cases[] = {
      {"Yes, No, Yes to All", {vcl::mrYes, vcl::mrNo, vcl::mrYesToAll}, {true, false, true, true}},
      {"No to All", {vcl::mrNoToAll}, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditWithoutCheckOut({1, 2, 3, 4});
    List({1, 2, 3, 4});
    auto get = Make<TQRVExecuteGet>();
    get->GetFlags()->ReplaceFlag = 64;
    vcl::TTestRobot robot;
    for (std::size_t i = 0; i < c.answers.size(); ++i)
      robot.ExpectMessage(Local(static_cast<int>(i) + 1) + " is writeable, replace?", c.answers[i]);
    std::vector<std::string> expected;
    for (int n = 1; n <= 4; ++n)
      if (!c.replaced[n - 1]) expected.push_back(Failed(n, "Writeable"));
    EXPECT_EQ(Run(robot, *get, true), expected);
    for (int n = 1; n <= 4; ++n)
      EXPECT_EQ(Read(Local(n)), c.replaced[n - 1] ? Original(n) : kEdited) << n;
    EXPECT_EQ(get->GetFlags()->ReplaceFlag, 64);
    EXPECT_EQ(get->GetReloadList()->Count(),
              static_cast<int>(std::count(c.replaced.begin(), c.replaced.end(), true)));
  }
}

// With replace left to SourceSafe (0) a changed writeable copy is refused by an automation error
// without help context: that reaches the same question, and Yes replaces the file.
TEST_F(GetCheckOutTest, SourceSafesRefusalOfAWriteableCopyLeadsToTheQuestion) {
  EditWithoutCheckOut({2});
  List({2});
  auto get = Make<TQRVExecuteGet>();
  ASSERT_EQ(get->GetFlags()->ReplaceFlag, 0);
  vcl::TTestRobot robot;
  robot.ExpectMessage(Local(2) + " is writeable, replace?", vcl::mrYes);
  EXPECT_EQ(Run(robot, *get, false), (std::vector<std::string>{Ok(2)}));
  EXPECT_EQ(Read(Local(2)), Original(2));
}

// Step by step, as the dialogs' "A&pply" runs: get asks again after each BeforeExecute,
// check-out keeps a Yes to All for the operation's life.
TEST_F(GetCheckOutTest, GetForgetsItsAnswerAtEachApplyAndCheckOutKeepsIt) {
  for (bool checkOut : {false, true}) {
    SCOPED_TRACE(checkOut ? "check-out" : "get");
    EditWithoutCheckOut({1, 2});
    List({1, 2});
    TExecutePtr<TQRVExecute> op = checkOut ? TExecutePtr<TQRVExecute>(Make<TQRVExecuteCheckOut>())
                                           : TExecutePtr<TQRVExecute>(Make<TQRVExecuteGet>());
    op->GetFlags()->ReplaceFlag = 64;
    vcl::TTestRobot robot;
    robot.ExpectMessage(Local(1) + " is writeable, replace?", vcl::mrYesToAll);
    if (!checkOut) robot.ExpectMessage(Local(2) + " is writeable, replace?", vcl::mrYes);
    for (int i : {0, 1}) {
      op->BeforeExecute();
      op->ExecuteItem(i, "", *op->GetFlags());
    }
    robot.Verify();
    for (int n : {1, 2}) EXPECT_EQ(Read(Local(n)), Original(n)) << n;
  }
  for (int n : {1, 2}) EXPECT_EQ(VSSFile(n)->IsCheckedOut(), ssapi::VSSFILE_CHECKEDOUT_ME) << n;
}

// Yes to All to the first missing folder makes every later one silently; a file that SourceSafe
// gives no working folder fails with " does not exist" after an empty folder name.
TEST_F(GetCheckOutTest, MissingFoldersAreMadeOnYesToAllAndAFileWithoutFolderFails) {
  for (const char* file : {"C:\\Src\\x.pas", "C:\\Src\\y.pas", "C:\\Src\\z.pas"})
    Write(file, std::string("// ") + file + "\r\n");
  AddToVSS("/Deep/A", "C:\\Src\\x.pas");
  AddToVSS("/Deep/B", "C:\\Src\\y.pas");
  AddToVSS("/Loose", "C:\\Src\\z.pas");
  Database().VSSItem("$/Deep", false)->SetLocalSpec("C:\\Out\\Deep");
  Database().VSSItem("$/Loose", false)->SetLocalSpec("");
  for (const char* path : {"/Deep/A/x.pas", "/Deep/B/y.pas", "/Loose/z.pas"})
    list->Add(QRVFactory()->CreateItemFromVCSPath(path, ComPtr<ssapi::IVSSDatabase>(&Database())));
  ASSERT_EQ(list->GetItem(2)->GetLocalSpec(), "");
  auto get = Make<TQRVExecuteGet>();
  vcl::TTestRobot robot;
  robot.ExpectMessage("Folder C:\\Out not found, create?", vcl::mrYesToAll);
  EXPECT_EQ(Run(robot, *get, true), (std::vector<std::string>{" -  does not exist"}));
  EXPECT_EQ(Read("C:\\Out\\Deep\\A\\x.pas"), "// C:\\Src\\x.pas\r\n");
  EXPECT_EQ(Read("C:\\Out\\Deep\\B\\y.pas"), "// C:\\Src\\y.pas\r\n");
}

// Another user has the file (two, in fact): the question names the first; No fails the file,
// Yes checks it out beside them.
TEST_F(GetCheckOutTest, AFileHeldByOthersNamesTheFirstAndIsCheckedOutOnYes) {
  ComPtr<ssapi::IVSSDatabase> bob = OtherUser("Bob");
  ComPtr<ssapi::IVSSDatabase> carol = OtherUser("Carol");
  for (auto* db : {&bob, &carol})
    (*db)
        ->VSSItem("$/App/W1.pas", false)
        ->Checkout("", "C:\\Elsewhere\\W1.pas", ssapi::VSSFLAG_CHKEXCLUSIVENO);
  const std::string question = Local(1) + " is already checked out to Bob, Continue?";
  List({1});
  {
    auto no = Make<TQRVExecuteCheckOut>();
    vcl::TTestRobot robot;
    robot.ExpectMessage(question, vcl::mrNo);
    EXPECT_EQ(Run(robot, *no, true), (std::vector<std::string>{Failed(1, "Already checked out")}));
    EXPECT_EQ(no->GetReloadList()->Count(), 0);
  }
  auto yes = Make<TQRVExecuteCheckOut>();
  yes->GetFlags()->CheckOutFlag = ssapi::VSSFLAG_CHKEXCLUSIVENO;
  vcl::TTestRobot robot;
  robot.ExpectMessage(question, vcl::mrYes);
  EXPECT_EQ(Run(robot, *yes, false), (std::vector<std::string>{Ok(1)}));
  EXPECT_EQ(VSSFile(1)->Checkouts()->Count(), 3);
  EXPECT_FALSE(win::FileIsReadOnly(Local(1)));
  EXPECT_EQ(yes->GetReloadList()->Count(), 1);
}

// A pinned file that only one project holds is refused without a question; a pinned shared file
// is refused on No and branched and checked out on Yes.
TEST_F(GetCheckOutTest, PinnedFilesAreRefusedOrBranchedWhenShared) {
  ForceVSSProject(Database(), "/Lib")->Share(VSSFile(2), "", 0);
  for (const char* file : {"$/App/W1.pas", "$/App/W2.pas"})
    ASSERT_EQ(RunSS({"Pin", file}), 0u) << file;
  const std::string pinned = "The file is pinned and can not be checked out";
  const std::string offer = "The file " + Local(2) +
                            " is pinned, and can only be checked out if it is branched. Would "
                            "you like to branch the file?";
  List({1, 2});
  {
    auto no = Make<TQRVExecuteCheckOut>();
    no->GetFlags()->CheckPinned = cpCheck;
    vcl::TTestRobot robot;
    robot.ExpectMessage(offer, vcl::mrNo);
    EXPECT_EQ(Run(robot, *no, true),
              (std::vector<std::string>{Failed(1, pinned), Failed(2, pinned)}));
  }
  auto yes = Make<TQRVExecuteCheckOut>();
  yes->GetFlags()->CheckPinned = cpCheck;
  vcl::TTestRobot robot;
  robot.ExpectMessage(offer, vcl::mrYes);
  EXPECT_EQ(Run(robot, *yes, true), (std::vector<std::string>{Failed(1, pinned)}));
  EXPECT_EQ(VSSFile(2)->IsCheckedOut(), ssapi::VSSFILE_CHECKEDOUT_ME);
  EXPECT_EQ(VSSFile(2).As<ssapi::IVSSItem2>()->Links()->Count(), 1);
  EXPECT_EQ(RunSS({"Pin", "$/App/W2.pas", "-G-"}), 100u);
  EXPECT_EQ(VSSFile(1)->IsCheckedOut(), ssapi::VSSFILE_NOTCHECKEDOUT);
}

// Who decides on the pinned test: the flag set, or, when it is grey, the setting "CheckPinned".
// SourceSafe's folder here holds no SS.EXE, so a test that runs fails with the runner's message and
// a file that passes proves that no command line ran.
TEST_F(GetCheckOutTest, TheFlagSetOrTheSettingDecidesWhetherTheCommandLineRuns) {
  ASSERT_TRUE(win::ForceDirectories("C:\\NoSS"));
  QRVRegFactory()->CreateRegVSS()->SetSourceSafeFolder("C:\\NoSS");
  struct Case {
    TCheckPinned flag;
    bool setting;
    bool runs;
  };
  const Case cases[] = {{cpBySetting, false, false},
                        {cpBySetting, true, true},
                        {cpDontCheck, true, false},
                        {cpCheck, false, true}};
  List({1});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.flag) + (c.setting ? " on" : " off"));
    QRVRegFactory()->CreateRegOptions()->SetCheckPinned(c.setting);
    auto op = Make<TQRVExecuteCheckOut>();
    op->GetFlags()->CheckPinned = c.flag;
    vcl::TTestRobot robot;
    const std::vector<std::string> lines = Run(robot, *op, c.runs);
    ASSERT_EQ(lines.size(), 1u);
    if (c.runs) {
      EXPECT_EQ(lines[0].rfind(Local(1) + " - Can not run 'C:\\NoSS\\SS.EXE'", 0), 0u) << lines[0];
      EXPECT_EQ(VSSFile(1)->IsCheckedOut(), ssapi::VSSFILE_NOTCHECKEDOUT);
    } else {
      EXPECT_EQ(lines[0], Ok(1));
      VSSFile(1)->UndoCheckout(Local(1), ssapi::VSSFLAG_DELNOREPLACE);
    }
  }
}

}  // namespace
}  // namespace qrv

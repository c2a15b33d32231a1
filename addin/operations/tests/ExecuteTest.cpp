// The operations' common run: a line per file in the log, the modal result after errors or a
// cancel, the cancel question, exceptions from outside the class library, and the reload of the
// changed files when the operation goes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OperationTestSupport.h"
#include "addin/core/Globals.h"
#include "addin/operations/TFrmExecuteLog.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "hostide/Module.h"
#include "vcl/RobotGTest.h"

namespace qrv {
namespace {

constexpr const char* kA = "C:\\Work\\App\\A.pas";
constexpr const char* kB = "C:\\Work\\App\\B.pas";
constexpr const char* kC = "C:\\Work\\App\\C.pas";
const std::string kAsk = "Would you like to cancel this operation?";

int LogWindows() {
  int count = 0;
  for (int i = 0; i < vcl::Screen()->FormCount(); ++i)
    if (dynamic_cast<TFrmExecuteLog*>(vcl::Screen()->Forms(i))) ++count;
  return count;
}

// Records what the IDE does with its modules; refuses to take up one file again.
class TReloadLog : public hostide::TIdeShell {
 public:
  std::string events;
  std::string refuse;
  void ModuleReloaded(hostide::TModule& m) override {
    const std::string name = rtl::ExtractFileName(m.FileName());
    if (name == refuse) throw rtl::Exception("Cannot reload " + name);
    events += name + " ";
  }
};

class ExecuteTest : public testing::AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    for (const char* file : {kA, kB, kC}) {
      Write(file, "unit X;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
      AddToVSS("/App", file);
    }
    project = QRVFactory()->CreateProject(kProject);
    ASSERT_TRUE(project->HasVSSProject());
    list = QRVFactory()->CreateItems();
    for (const char* file : {kA, kB, kC})
      list->Add(QRVFactory()->CreateItemFromFile(file, project.get()));
    op.reset(new testing::TTestOperation);
    op->SetItems(list.get());
  }
  void TearDown() override {
    op.reset();
    list.reset();
    project.reset();
    AssociationTest::TearDown();
  }

  TFrmExecuteLog* Log() const { return op->GetLog(); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < Log()->lbLog->Count(); ++i) lines.push_back(Log()->lbLog->Items()->Get(i));
    return lines;
  }
  std::vector<bool> Red() const {
    std::vector<bool> red;
    for (int i = 0; i < Log()->lbLog->Count(); ++i) red.push_back(Log()->IsErrorLine(i));
    return red;
  }
  // The lines the log's list draws when the log is repainted now.
  std::vector<std::string> Painted() const {
    Log()->lbLog->Canvas()->ClearOperations();
    Log()->Repaint();
    vcl::Application()->ProcessMessages();
    std::vector<std::string> texts;
    for (const vcl::TDrawOp& drawn : Log()->lbLog->Canvas()->Operations())
      if (drawn.Kind == vcl::TDrawOp::TextOut) texts.push_back(drawn.Text);
    return texts;
  }
  std::string StatusText() const { return Log()->sbarCancel->Panels()->Items(1)->Text(); }
  // The user presses and releases the mouse on the log's "Cancel" panel.
  void PressCancel() const {
    const vcl::TRect panel = Log()->sbarCancel->PanelRect(0);
    vcl::ClickAt(*Log()->sbarCancel,
                 {(panel.Left + panel.Right) / 2, (panel.Top + panel.Bottom) / 2});
  }
  // Closes the modal result through its "Close" panel.
  void CloseResult() const { PressCancel(); }

  TReloadLog shell;  // outlives the IDE, which goes in the base's TearDown
  std::unique_ptr<TQRVProject> project;
  std::unique_ptr<TQRVItems> list;
  TExecutePtr<testing::TTestOperation> op;
};

// Every file succeeds: the log shows while the run goes, is never modal, and stays on the screen
// until the operation goes. Without flags the run uses the operation's own, read from the settings.
TEST_F(ExecuteTest, ARunWithoutErrorsNeverBlocksAndItsLogGoesWithTheOperation) {
  QRVRegFactory()->CreateRegOptions()->SetUseReadOnly(1);
  QRVRegFactory()->CreateRegOptions()->SetSetTimeFiles(8);
  op.reset(new testing::TTestOperation);
  op->SetItems(list.get());
  std::vector<bool> visibleDuring;
  std::vector<vcl::TCursor> cursorDuring;
  op->during = [&](int) {
    visibleDuring.push_back(Log()->Visible());
    cursorDuring.push_back(vcl::Screen()->Cursor());
  };
  vcl::TTestRobot robot;  // no modal window expected
  op->Execute("fixed the build");
  EXPECT_EQ(op->done, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(op->beforeExecuteCalls, 1);
  EXPECT_EQ(op->flagValues, (std::vector<int>{9, 9, 9}));
  EXPECT_EQ(op->comments[2], "fixed the build");
  EXPECT_EQ(visibleDuring, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(cursorDuring, (std::vector<vcl::TCursor>(3, vcl::crHourGlass)));
  EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crDefault);
  EXPECT_EQ(Lines(), (std::vector<std::string>{std::string(kA) + " - OK", std::string(kB) + " - OK",
                                               std::string(kC) + " - OK"}));
  EXPECT_EQ(Red(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(StatusText(), "");
  EXPECT_TRUE(Log()->Visible());
  // Painting the list was held back between frames; it paints every line once the run is over.
  EXPECT_EQ(Painted(), Lines());
  EXPECT_EQ(LogWindows(), 1);
  op.reset();
  EXPECT_EQ(LogWindows(), 0);
}

TEST_F(ExecuteTest, GivenFlagsAreUsedInPlaceOfTheOperationsOwn) {
  TFlags flags;
  flags.KeepFlag = 131072;
  flags.CheckOutFlag = 536870912;
  vcl::TTestRobot robot;
  op->Execute("", &flags);
  EXPECT_EQ(op->flagValues, (std::vector<int>(3, 131072 | 536870912)));
  EXPECT_EQ(op->GetFlags()->KeepFlag, 0);
}

TEST_F(ExecuteTest, AnEmptyListShowsAnEmptyLogWithoutModalPhase) {
  list->Clear();
  vcl::TTestRobot robot;
  op->Execute("");
  EXPECT_EQ(op->beforeExecuteCalls, 1);
  EXPECT_TRUE(op->done.empty());
  EXPECT_EQ(Log()->lbLog->Count(), 0);
  EXPECT_TRUE(Log()->Visible());
  op.reset();
  EXPECT_EQ(LogWindows(), 0);
}

// After errors the log comes back modal with only the lines that failed, in red; a failure never
// stops the run.
TEST_F(ExecuteTest, AfterErrorsTheModalLogKeepsOnlyTheRedLines) {
  struct Case {
    std::map<int, std::string> failures;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {{{1, "File is checked out by Bob"}}, {std::string(kB) + " - File is checked out by Bob"}},
      {{{0, "Access denied"}, {1, "Disk full"}, {2, "Access denied"}},
       {std::string(kA) + " - Access denied", std::string(kB) + " - Disk full",
        std::string(kC) + " - Access denied"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.size());
    op.reset(new testing::TTestOperation);
    op->SetItems(list.get());
    op->failures = c.failures;
    std::vector<std::string> linesInModal;
    std::vector<bool> redInModal;
    vcl::TCursor cursorInModal = vcl::crNone;
    vcl::TTestRobot robot;
    robot.ExpectForm("TFrmExecuteLog", [&](vcl::TCustomForm&) {
      linesInModal = Lines();
      redInModal = Red();
      cursorInModal = vcl::Screen()->Cursor();
      CloseResult();
    });
    op->Execute("");
    EXPECT_EQ(op->done, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(linesInModal, c.shown);
    EXPECT_EQ(redInModal, std::vector<bool>(c.shown.size(), true));
    EXPECT_EQ(cursorInModal, vcl::crDefault);
    EXPECT_FALSE(Log()->Visible());
  }
}

// The "Cancel" panel asks; No goes on, Yes stops after the file in hand (also the last one) and
// the modal log keeps every line.
TEST_F(ExecuteTest, CancelIsAskedAndReadAfterTheFileInHand) {
  struct Case {
    const char* name;
    int pressAt;
    vcl::TModalResult answer;
    std::vector<int> done;
    bool canceled;
  };
  const Case cases[] = {
      {"No", 0, vcl::mrNo, {0, 1, 2}, false},
      {"Yes in the middle", 1, vcl::mrYes, {0, 1}, true},
      {"Yes during the last file", 2, vcl::mrYes, {0, 1, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    op.reset(new testing::TTestOperation);
    op->SetItems(list.get());
    op->failures = {{0, "Access denied"}};
    op->during = [&](int index) {
      if (index == c.pressAt) PressCancel();
    };
    std::vector<std::string> linesInModal;
    std::string statusInModal;
    vcl::TTestRobot robot;
    // File A fails, so the result comes modally either way: all lines after a cancel, else only
    // A's.
    robot.ExpectMessage(kAsk, c.answer).ExpectForm("TFrmExecuteLog", [&](vcl::TCustomForm&) {
      linesInModal = Lines();
      statusInModal = StatusText();
      CloseResult();
    });
    op->Execute("");
    EXPECT_EQ(op->done, c.done);
    EXPECT_EQ(op->Canceled(), c.canceled);
    std::vector<std::string> expected{std::string(kA) + " - Access denied"};
    if (c.canceled) {
      const char* files[] = {kA, kB, kC};
      for (std::size_t i = 1; i < c.done.size(); ++i)
        expected.push_back(std::string(files[i]) + " - OK");
    }
    EXPECT_EQ(linesInModal, expected);
    EXPECT_EQ(statusInModal, c.canceled ? "Canceled by user" : "");
  }
}

TEST_F(ExecuteTest, ACancelAfterAnErrorFreeRunStillShowsEveryLineModally) {
  op->during = [&](int index) {
    if (index == 2) PressCancel();
  };
  std::vector<std::string> linesInModal;
  vcl::TTestRobot robot;
  robot.ExpectMessage(kAsk, vcl::mrYes).ExpectForm("TFrmExecuteLog", [&](vcl::TCustomForm&) {
    linesInModal = Lines();
    CloseResult();
  });
  op->Execute("");
  EXPECT_EQ(linesInModal,
            (std::vector<std::string>{std::string(kA) + " - OK", std::string(kB) + " - OK",
                                      std::string(kC) + " - OK"}));
}

// An exception from outside the class library is no file's failure: the run ends at once and it
// goes on to the caller, with the cursor restored.
TEST_F(ExecuteTest, AnExceptionFromOutsideTheClassLibraryEndsTheRun) {
  op->foreignAt = 1;
  vcl::TTestRobot robot;
  EXPECT_THROW(op->Execute(""), std::runtime_error);
  EXPECT_EQ(op->done, (std::vector<int>{0, 1}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{std::string(kA) + " - OK"}));
  EXPECT_EQ(Painted(), Lines());
  EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crDefault);
}

// The changed files are taken up again when the operation goes (not while its log is up), last
// to first, each once however often it was touched; a file that fails is reported and the others
// still follow.
TEST_F(ExecuteTest, ChangedFilesAreReloadedOnceLastToFirstWhenTheOperationGoes) {
  hostide::TIde& ide = Ide("D3", &shell);
  for (const char* file : {kA, kB, kC}) ASSERT_TRUE(ide.OpenFile(file));
  op->failures = {{1, "Access denied"}};  // B is not changed
  vcl::TTestRobot robot;
  robot.ExpectForm("TFrmExecuteLog", [&](vcl::TCustomForm&) { CloseResult(); });
  op->Execute("");
  // Step by step, as the file list dialogs apply: A again.
  TFlags* flags = op->GetFlags();
  op->ExecuteItem(0, "", *flags);
  TQRVItems* reload = op->GetReloadList();
  ASSERT_EQ(reload->Count(), 2);
  EXPECT_EQ(reload->GetItem(0)->GetSpec(), "/App/A.pas");
  EXPECT_EQ(reload->GetItem(1)->GetSpec(), "/App/C.pas");
  EXPECT_EQ(shell.events, "");
  op.reset();
  // A forced reload in this host takes each file up twice (writable, then as it is).
  EXPECT_EQ(shell.events, "C.pas C.pas A.pas A.pas ");

  // A refused reload: the error is shown, the next file still reloads.
  op.reset(new testing::TTestOperation);
  op->SetItems(list.get());
  for (int i = 0; i < 3; ++i) op->ExecuteItem(i, "", *op->GetFlags());
  shell.events.clear();
  shell.refuse = "B.pas";
  robot.ExpectMessage("Cannot reload B.pas", vcl::mrOk);
  op->ReloadFiles();
  EXPECT_EQ(shell.events, "C.pas C.pas A.pas A.pas ");
  ASSERT_EQ(op->GetReloadList()->Count(), 1);  // the failed entry stays
  EXPECT_EQ(op->GetReloadList()->GetItem(0)->GetSpec(), "/App/B.pas");
  shell.refuse.clear();
  shell.events.clear();
  op.reset();
  EXPECT_EQ(shell.events, "B.pas B.pas ");
}

}  // namespace
}  // namespace qrv

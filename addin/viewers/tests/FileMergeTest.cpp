// The merge window over real SS.EXE output: conflict blocks of the merged file replaced by
// placeholder rows, lines taken from either upper pane, the hand cursor, the close questions and
// what is saved, and the pane height remembered. Then MergeConflicts after a real check-in that
// met another user's changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewerTestSupport.h"
#include "addin/core/EQRVException.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/TQRVExecute.h"
#include "addin/operations/TQRVExecuteFactory.h"
#include "addin/sourcesafe/QRVCommandRunner.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/viewers/TFrmFileMerge.h"
#include "addin/viewers/TQRVViewCommands.h"
#include "vcl/RobotGTest.h"

namespace qrv {
namespace {

constexpr const char* kLeft = "C:\\Work\\SourceSafe.pas";
constexpr const char* kRight = "C:\\Work\\Local.pas";
constexpr const char* kMerged = "C:\\Work\\Merged.pas";
constexpr const char* kOutput = "C:\\Work\\Diff.txt";

// SourceSafe's version and the user's changed the same constant (two lines against three); the
// user alone added a procedure that SourceSafe's version dropped.
constexpr const char* kSourceSafeText =
    "unit Main;\r\ninterface\r\nconst A = 2;\r\n  B = 3;\r\nimplementation\r\nend.\r\n";
constexpr const char* kLocalText =
    "unit Main;\r\ninterface\r\nconst A = 10;\r\n  C = 4;\r\n  D = 5;\r\nimplementation\r\n"
    "procedure Y;\r\nend.\r\n";
constexpr const char* kMergedText =
    "unit Main;\r\ninterface\r\n<<<<<<< SourceSafe version\r\nconst A = 2;\r\n  B = 3;\r\n"
    "======= \r\nconst A = 10;\r\n  C = 4;\r\n  D = 5;\r\n>>>>>>> Local version\r\n"
    "implementation\r\n<<<<<<< SourceSafe version\r\n======= \r\nprocedure Y;\r\n"
    ">>>>>>> Local version\r\nend.\r\n";

class FileMergeTest : public testing::ViewerTest {
 protected:
  TFormPtr<TFrmFileMerge> Open(const std::string& merged = kMergedText,
                               const std::string& left = kSourceSafeText,
                               const std::string& right = kLocalText) {
    Write(kLeft, left);
    Write(kRight, right);
    Write(kMerged, merged);
    TQRVViewCommands commands;
    RunCommandLine(kSSExe, commands.DiffArguments(kLeft, kRight, kOutput));
    TFormPtr<TFrmFileMerge> form = QRVFormFactory()->CreateFrmFileMerge(
        kLeft, kRight, kMerged, kOutput, "SourceSafe version", "Local version");
    form->SetBounds(10, 10, 700, 500);
    form->Show();
    form->lbLeftPane->SetTopIndex(0);
    form->lbRightPane->SetTopIndex(0);
    form->lbBaseFile->SetTopIndex(0);
    return form;
  }
  static void ClickRow(TQRVListBox& pane, int row) {
    vcl::ClickAt(pane, {60, pane.ItemHeight() * row + pane.ItemHeight() / 2});
  }
  static std::vector<std::string> BaseTexts(const TFrmFileMerge& form) {
    std::vector<std::string> texts;
    for (int row = 0; row < form.BaseRows.Count(); ++row)
      texts.emplace_back(form.BaseRows.LineText(row));
    return texts;
  }
};

TEST_F(FileMergeTest, ConflictBlocksBecomeAsManyPlaceholderRowsAsTheLongerSide) {
  const std::string P = TFrmFileMerge::ConflictMarkerLine;
  const std::string open = "<<<<<<< SourceSafe version",
                    sep = "======= ", close = ">>>>>>> Local version";
  struct Case {
    const char* name;
    std::vector<std::string> lines, expected;
    int blocks;
  };
  const Case cases[] = {
      {"no blocks", {"a", "b"}, {"a", "b"}, 0},
      {"two against three",
       {"a", open, "s1", "s2", sep, "u1", "u2", "u3", close, "b"},
       {"a", P, P, P, "b"},
       1},
      {"empty SourceSafe side", {open, sep, "u1", close}, {P}, 1},
      {"both sides empty", {"a", open, sep, close, "b"}, {"a", "b"}, 1},
      {"markers without regard to case",
       {"<<<<<<< sourcesafe VERSION", "s", sep, "u", ">>>>>>> LOCAL version"},
       {P},
       1},
      // Without its trailing blank the separator is a line of SourceSafe's side.
      {"separator without its blank", {open, "s", "=======", "u", close}, {P, P, P}, 1},
      {"two blocks",
       {open, "s", sep, "u", close, "x", open, sep, "u1", "u2", close},
       {P, "x", P, P},
       2},
      // An opening line with no closing line after it ends the reading; the lines stay.
      {"opening without closing", {"a", open, "s", sep, "u"}, {"a", open, "s", sep, "u"}, 0},
      {"closing only before the opening", {close, "a", open, "s"}, {close, "a", open, "s"}, 0},
      {"a complete block, then an unclosed one",
       {open, "s", sep, "u", close, open, "t"},
       {P, open, "t"},
       1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.lines;
    EXPECT_EQ(TFrmFileMerge::ReplaceConflictBlocks(lines), c.blocks) << c.name;
    EXPECT_EQ(lines, c.expected) << c.name;
  }
}

TEST_F(FileMergeTest, PlaceholderRowsAreConflictsInAllThreePanes) {
  auto form = Open();
  EXPECT_EQ(form->Caption(), "File Merge");
  EXPECT_FALSE(form->btnViewFile->Visible());
  // Row i of every pane stands for the same place of the file.
  ASSERT_EQ(form->RightRows.LineText(6), "procedure Y;");
  ASSERT_TRUE(form->LeftRows.IsFiller(4));
  const std::string unresolved = TFrmFileMerge::UnresolvedLine;
  EXPECT_EQ(BaseTexts(*form),
            (std::vector<std::string>{"unit Main;", "interface", unresolved, unresolved, unresolved,
                                      "implementation", unresolved, "end."}));
  EXPECT_EQ(form->BaseRows.RowText(2), "3    " + unresolved);
  for (int row = 0; row < 8; ++row) {
    const bool conflict = row == 2 || row == 3 || row == 4 || row == 6;
    EXPECT_EQ(form->BaseRows.Kind(row), conflict ? lkConflict : lkSame) << row;
    EXPECT_EQ(form->LeftRows.Kind(row) == lkConflict, conflict) << row;
    EXPECT_EQ(form->RightRows.Kind(row) == lkConflict, conflict) << row;
  }
  // The merged pane follows the selection of the upper ones.
  form->CenterLine(5);
  EXPECT_EQ(form->lbBaseFile->ItemIndex(), 5);
  EXPECT_EQ(form->lbBaseFile->ItemHeight(), 16);
  EXPECT_NE(form->SyntaxOf(form->lbBaseFile), nullptr);
  // Scrolling one pane scrolls the other two (panes too low for all eight rows).
  form->lbBaseFile->SetHeight(40);
  form->SetBounds(10, 10, 700, 220);
  form->lbLeftPane->SetTopIndex(0);
  form->lbRightPane->SetTopIndex(0);
  form->lbBaseFile->SetTopIndex(0);
  form->lbBaseFile->Perform(vcl::WM_VSCROLL, vcl::MakeWParam(vcl::SB_LINEDOWN, 0), 0);
  EXPECT_EQ(form->lbLeftPane->TopIndex(), 1);
  EXPECT_EQ(form->lbRightPane->TopIndex(), 1);
  form->lbRightPane->Perform(vcl::WM_VSCROLL, vcl::MakeWParam(vcl::SB_LINEDOWN, 0), 0);
  EXPECT_EQ(form->lbBaseFile->TopIndex(), 2);
  EXPECT_EQ(form->lbLeftPane->TopIndex(), 2);
}

TEST_F(FileMergeTest, ClickedConflictRowsBecomeTheMergedLinesAndCanBeChosenAgain) {
  auto form = Open();
  ClickRow(*form->lbRightPane, 2);
  EXPECT_EQ(form->BaseRows.LineText(2), "const A = 10;");
  EXPECT_EQ(form->BaseRows.Kind(2), lkSame);
  EXPECT_EQ(form->lbBaseFile->ItemIndex(), 2);
  // The upper rows stay conflicts: the other side replaces the choice.
  EXPECT_EQ(form->RightRows.Kind(2), lkConflict);
  ClickRow(*form->lbLeftPane, 2);
  EXPECT_EQ(form->BaseRows.LineText(2), "const A = 2;");
  // A filler opposite the user's extra line gives an empty line.
  ClickRow(*form->lbLeftPane, 4);
  EXPECT_EQ(form->BaseRows.LineText(4), "");
  EXPECT_EQ(form->BaseRows.Kind(4), lkSame);
  // Rows that are no conflict change nothing.
  ClickRow(*form->lbRightPane, 5);
  ClickRow(*form->lbLeftPane, 0);
  EXPECT_EQ(form->BaseRows.LineText(5), "implementation");
  EXPECT_EQ(form->BaseRows.LineText(0), "unit Main;");
  // A click in the merged pane only selects.
  ClickRow(*form->lbBaseFile, 3);
  EXPECT_EQ(form->lbLeftPane->ItemIndex(), 3);
  EXPECT_EQ(form->BaseRows.Kind(3), lkConflict);
}

TEST_F(FileMergeTest, TheHandCursorOverConflictRowsWhileNoButtonIsHeld) {
  auto form = Open();
  auto at = [&](TQRVListBox& pane, int row) {
    return vcl::TPoint{60, pane.ItemHeight() * row + pane.ItemHeight() / 2};
  };
  vcl::MoveMouse(*form->lbLeftPane, at(*form->lbLeftPane, 3));
  EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crHandPoint);
  vcl::MoveMouse(*form->lbRightPane, at(*form->lbRightPane, 0));
  EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crDefault);
  vcl::MoveMouse(*form->lbBaseFile, at(*form->lbBaseFile, 6));
  EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crHandPoint);
  // A button or a modifier held: the cursor stays as it is.
  vcl::MoveMouse(*form->lbBaseFile, at(*form->lbBaseFile, 0), {vcl::ssCtrl});
  vcl::MoveMouse(*form->lbLeftPane, at(*form->lbLeftPane, 1), {vcl::ssLeft});
  EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crHandPoint);
  // Below the last row nothing changes either.
  vcl::MoveMouse(*form->lbLeftPane, {60, form->lbLeftPane->ClientHeight() - 2});
  EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crHandPoint);
  vcl::TTestRobot robot;
  robot.ExpectMessage("Not all conflicts have been resolved. Save the file?", vcl::mrNo);
  form->Close();
  EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crDefault);
}

TEST_F(FileMergeTest, ClosingAsksToSaveAndCancelKeepsEveryChoice) {
  auto form = Open();
  ClickRow(*form->lbRightPane, 2);
  ClickRow(*form->lbLeftPane, 3);
  {
    vcl::TTestRobot robot;
    robot.ExpectMessage("Not all conflicts have been resolved. Save the file?", vcl::mrCancel);
    form->Close();
  }
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(form->BaseRows.LineText(2), "const A = 10;");
  EXPECT_EQ(form->BaseRows.LineText(3), "  B = 3;");
  EXPECT_EQ(Read(kMerged), kMergedText);
  // Saved with rows left: each of them as the comment line.
  {
    vcl::TTestRobot robot;
    robot.ExpectMessage("Not all conflicts have been resolved. Save the file?", vcl::mrYes);
    form->Close();
  }
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(form->ModalResult(), vcl::mrYes);
  EXPECT_EQ(Read(kMerged),
            "unit Main;\r\ninterface\r\nconst A = 10;\r\n  B = 3;\r\n"
            "//The conflict in this line is still not resolved!\r\nimplementation\r\n"
            "//The conflict in this line is still not resolved!\r\nend.\r\n");
}

TEST_F(FileMergeTest, AllResolvedAndNotSavedWritesNothing) {
  const std::string merged =  // LF alone: saved as it came
      "unit Main;\ninterface\n<<<<<<< SourceSafe version\nconst A = 2;\n  B = 3;\n======= \n"
      "const A = 10;\n  C = 4;\n  D = 5;\n>>>>>>> Local version\nimplementation\n"
      "procedure Y;\nend.\n";
  auto form = Open(merged);
  for (int row : {2, 3, 4}) ClickRow(*form->lbRightPane, row);
  {
    vcl::TTestRobot robot;
    robot.ExpectMessage("Conflicts have been resolved. Save the file?", vcl::mrNo);
    form->Close();
  }
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(form->ModalResult(), vcl::mrNo);
  EXPECT_EQ(Read(kMerged), merged);
  form->SaveMerged();
  EXPECT_EQ(Read(kMerged),
            "unit Main;\ninterface\nconst A = 10;\n  C = 4;\n  D = 5;\nimplementation\n"
            "procedure Y;\nend.\n");
}

TEST_F(FileMergeTest, ConflictsPastLine100000SaveWithoutStrayDigits) {
  // Past row index 99999 the number no longer fits five characters: the text must not take the
  // digit that spills over.
  std::string head, tail;
  for (int line = 1; line <= 120000; ++line) head += "line " + std::to_string(line) + ";\r\n";
  for (int line = 120002; line <= 150000; ++line) tail += "line " + std::to_string(line) + ";\r\n";
  const std::string local = head + "local 120001;\r\n" + tail;
  auto form = Open(head +
                       "<<<<<<< SourceSafe version\r\nss 120001;\r\n======= \r\nlocal 120001;\r\n"
                       ">>>>>>> Local version\r\n" +
                       tail,
                   head + "ss 120001;\r\n" + tail, local);
  ASSERT_EQ(form->BaseRows.Count(), 150000);
  ASSERT_EQ(form->BaseRows.Kind(120000), lkConflict);
  EXPECT_EQ(form->BaseRows.RowText(120001), "120002line 120002;");
  form->CenterLine(120000);
  EXPECT_EQ(form->lbBaseFile->ItemIndex(), 120000);
  form->TakeLine(form->lbRightPane);
  form->SaveMerged();
  EXPECT_EQ(Read(kMerged), local);
}

TEST_F(FileMergeTest, TheMergedPaneHeightIsRemembered) {
  {
    auto form = Open();
    form->lbBaseFile->SetHeight(203);
    vcl::TTestRobot robot;
    robot.ExpectMessage("Save the file?", vcl::mrNo);
    form->Close();
  }
  auto form = Open();
  EXPECT_EQ(form->lbBaseFile->Height(), 203);
  vcl::TTestRobot robot;
  robot.ExpectMessage("Save the file?", vcl::mrNo);
  form->Close();
}

// Two users changed the same line of $/App/Main.pas: Bob checked in first, so the check-in of this
// process's user (Admin) left the merge in Main.pas and Admin's own version in Main.org.
class MergeConflictsTest : public testing::ViewerTest {
 protected:
  static constexpr const char* kBobFolder = "C:\\Work\\Bob";
  static constexpr const char* kBackup = "C:\\Work\\App\\Main.org";
  static constexpr const char* kMine =
      "unit Main;\r\n\r\ninterface // Admin\r\n\r\nimplementation\r\n\r\nend.\r\n";

  void SetUp() override {
    ViewerTest::SetUp();
    RunCommandLine(kSSExe, "AddUser Bob pw");
    RunCommandLine(kSSExe, std::string("Checkout $/App/Main.pas -M -GL") + kFolder);
    RunCommandLine(kSSExe,
                   std::string("Checkout $/App/Main.pas -M -GL") + kBobFolder + " -YBob,pw");
    const std::string bobFile = std::string(kBobFolder) + "\\Main.pas";
    ASSERT_TRUE(win::FileSetReadOnly(bobFile, false));
    Write(bobFile, "unit Main;\r\n\r\ninterface // Bob\r\n\r\nimplementation\r\n\r\nend.\r\n");
    RunCommandLine(kSSExe, "Checkin $/App/Main.pas -YBob,pw");
    ASSERT_TRUE(win::FileSetReadOnly(kMain, false));
    Write(kMain, kMine);
    try {
      RunCommandLine(kSSExe, "Checkin $/App/Main.pas");
    } catch (const EQRVException&) {
      // SS.EXE ends with an error for the file that has conflicts.
    }
    ASSERT_EQ(Read(kBackup), kMine);
    ASSERT_NE(Read(kMain).find("<<<<<<< SourceSafe version"), std::string::npos) << Read(kMain);
    project_ = QRVFactory()->CreateProject(kProject);
    item_ = QRVFactory()->CreateItemFromFile(kMain, project_.get());
  }
  void TearDown() override {
    item_.reset();
    project_.reset();
    ViewerTest::TearDown();
  }
  std::unique_ptr<TQRVProject> project_;
  std::unique_ptr<TQRVItem> item_;
};

TEST_F(MergeConflictsTest, TheSavedMergeIsWhatChecksIn) {
  vcl::TTestRobot robot;
  robot.ExpectForm("TFrmFileMerge", [](vcl::TCustomForm& form) {
    auto& merge = dynamic_cast<TFrmFileMerge&>(form);
    EXPECT_EQ(merge.stbarFileNames->Panels()->Items(0)->Text(), "SourceSafe version");
    EXPECT_EQ(merge.stbarFileNames->Panels()->Items(1)->Text(), "Local version");
    ASSERT_EQ(merge.BaseRows.Kind(2), lkConflict);
    EXPECT_EQ(merge.LeftRows.LineText(2), "interface // Bob");
    EXPECT_EQ(merge.RightRows.LineText(2), "interface // Admin");
    merge.SelectLine(2);
    merge.TakeLine(merge.lbLeftPane);
    merge.Close();
  });
  robot.ExpectMessage("Conflicts have been resolved. Save the file?", vcl::mrYes);
  EXPECT_TRUE(TQRVViewCommands().MergeConflicts(kMain, kBackup, *item_));
  robot.Verify();
  const std::string chosen =
      "unit Main;\r\n\r\ninterface // Bob\r\n\r\nimplementation\r\n\r\nend.\r\n";
  EXPECT_EQ(Read(kMain), chosen);
  // The resolved file checks in as it is.
  RunCommandLine(kSSExe, "Checkin $/App/Main.pas");
  TQRVViewCommands commands;
  EXPECT_EQ(Read(commands.GetVCSCopy(*item_)), chosen);
}

TEST_F(MergeConflictsTest, LeavingWithoutSavingPutsTheUsersVersionBack) {
  const std::string merged = Read(kMain);
  vcl::TTestRobot robot;
  // A merge that cannot be written back: the copy fails with a clear error.
  ASSERT_TRUE(win::FileSetReadOnly(kMain, true));
  robot.ExpectForm("TFrmFileMerge", [](vcl::TCustomForm& form) { form.Close(); });
  robot.ExpectMessage("Not all conflicts have been resolved. Save the file?", vcl::mrNo);
  try {
    TQRVViewCommands().MergeConflicts(kMain, kBackup, *item_);
    ADD_FAILURE() << "no error";
  } catch (const EQRVException& e) {
    EXPECT_EQ(std::string(e.Message())
                  .rfind(std::string("Coult not copy ") + kBackup + " to " + kMain + " - ", 0),
              0u)
        << e.Message();
  }
  EXPECT_EQ(Read(kMain), merged);
  ASSERT_TRUE(win::FileSetReadOnly(kMain, false));

  robot.ExpectForm("TFrmFileMerge", [](vcl::TCustomForm& form) {
    auto& merge = dynamic_cast<TFrmFileMerge&>(form);
    merge.SelectLine(2);
    merge.TakeLine(merge.lbLeftPane);
    merge.Close();
  });
  robot.ExpectMessage("Conflicts have been resolved. Save the file?", vcl::mrNo);
  EXPECT_FALSE(TQRVViewCommands().MergeConflicts(kMain, kBackup, *item_));
  robot.Verify();
  EXPECT_EQ(Read(kMain), kMine);

  // A file without conflict blocks beside a backup of the same name (a form beside its unit's
  // backup, or a stale one) is not what the backup was taken from: it stays as it is.
  const std::string form = "object MainForm: TMainForm\r\nend\r\n";
  Write(kMain, form);
  robot.ExpectForm("TFrmFileMerge", [](vcl::TCustomForm& form) { form.Close(); });
  robot.ExpectMessage("Conflicts have been resolved. Save the file?", vcl::mrNo);
  EXPECT_FALSE(TQRVViewCommands().MergeConflicts(kMain, kBackup, *item_));
  robot.Verify();
  EXPECT_EQ(Read(kMain), form);
}

// The check-in operation over a unit of 150,000 lines that Bob and Admin both changed at lines
// 100,500 and 140,000, Bob first: the merge window opens from the check-in with both conflicts,
// Bob's line is taken for the first and Admin's for the second, the merge is saved and checked in,
// and the new version is exactly the chosen text (no row number leaks into a line past 99,999).
TEST_F(FileMergeTest, ACheckInOf150000LinesResolvesConflictsPastLine100000) {
  constexpr const char* kBig = "C:\\Work\\App\\Big.pas";
  const auto text = [](const std::string& first, const std::string& second) {
    std::string t;
    for (int line = 1; line <= 150000; ++line)
      t += (line == 100500   ? first
            : line == 140000 ? second
                             : "line " + std::to_string(line)) +
           ";\r\n";
    return t;
  };
  Write(kBig, text("line 100500", "line 140000"));
  AddToVSS("/App", kBig);
  // Both check out (in this process: SS.EXE would read the big file once more each time).
  Database().VSSItem("$/App/Big.pas", false)->Checkout("", kBig, ssapi::VSSFLAG_CHKEXCLUSIVENO);
  ssapi::ComPtr<ssapi::IVSSDatabase>(&Database()).As<ssapi::IVSSDatabase2>()->AddUser("Bob", "pw");
  ssapi::ComPtr<ssapi::IVSSDatabase> bob = ssapi::CreateVSSDatabase();
  bob->Open(std::string(kDatabaseFolder) + "\\srcsafe.ini", "Bob", "pw");
  const std::string bobFile = "C:\\Work\\Bob\\Big.pas";
  ASSERT_TRUE(win::ForceDirectories("C:\\Work\\Bob"));
  bob->VSSItem("$/App/Big.pas", false)->Checkout("", bobFile, ssapi::VSSFLAG_CHKEXCLUSIVENO);
  Write(bobFile, text("bob 100500", "bob 140000"));
  bob->VSSItem("$/App/Big.pas", false)->Checkin("Bob's", bobFile, 0);
  Write(kBig, text("mine 100500", "mine 140000"));

  std::unique_ptr<TQRVProject> project = QRVFactory()->CreateProject(kProject);
  std::unique_ptr<TQRVItems> list = QRVFactory()->CreateItems();
  list->Add(QRVFactory()->CreateItemFromFile(kBig, project.get()));
  TExecutePtr<TQRVExecute> op = QRVExecuteFactory()->CreateCheckIn();
  vcl::TTestRobot robot;
  robot.ExpectMessage("because there are conflicts", vcl::mrOk);
  robot.ExpectForm("TFrmFileMerge", [](vcl::TCustomForm& form) {
    auto& merge = dynamic_cast<TFrmFileMerge&>(form);
    ASSERT_EQ(merge.BaseRows.Count(), 150000);
    for (const auto& [row, pane] :
         {std::pair{100499, merge.lbLeftPane}, std::pair{139999, merge.lbRightPane}}) {
      ASSERT_EQ(merge.BaseRows.Kind(row), lkConflict) << row;
      merge.CenterLine(row);
      merge.TakeLine(pane);
    }
    EXPECT_FALSE(merge.HasUnresolvedRows());
    merge.Close();
  });
  robot.ExpectMessage("Conflicts have been resolved. Save the file?", vcl::mrYes);
  robot.ExpectMessage("Would you like to check it in now?", vcl::mrYes);
  op->SetItems(list.get());
  op->Execute("merged");
  robot.Verify();
  const std::string chosen = text("bob 100500", "mine 140000");
  EXPECT_TRUE(Read(kBig) == chosen);
  TQRVViewCommands commands;
  EXPECT_TRUE(Read(commands.GetVCSCopy(*list->GetItem(0))) == chosen);
}

}  // namespace
}  // namespace qrv

// The file list dialogs on real widgets over a real database: ticks and the select button, files
// ticked with their associated files, "A&pply" file by file, "O&K" with the shortened list, the
// add dialog without files, files added through "Other Files", the bold rows and "Show &Diff..",
// and the advanced area that never counts in the remembered size.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OperationTestSupport.h"
#include "addin/core/EQRVException.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/TFrmAdvanced.h"
#include "addin/operations/TFrmFileListAdd.h"
#include "addin/operations/TFrmFileListNoComment.h"
#include "addin/operations/TQRVExecuteFactory.h"
#include "addin/operations/TQRVFileListBuilder.h"
#include "addin/operations/TQRVFileListBuilderFactory.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegAssoc.h"
#include "addin/sourcesafe/TFrmOtherFiles.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "rtl/StringList.h"
#include "vcl/RobotGTest.h"
#include "vcl/ShortCuts.h"

namespace qrv {
namespace {

const char* const kFiles[] = {"C:\\Work\\App\\A.pas", "C:\\Work\\App\\A.dfm",
                              "C:\\Work\\App\\B.pas", "C:\\Work\\App\\C.pas",
                              "C:\\Work\\App\\D.pas"};

class FileListDialogTest : public testing::AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    Ide();
    for (const char* file : kFiles) {
      Write(file, "unit X;\r\n\r\nend.\r\n");
      AddToVSS("/App", file);
    }
    {
      rtl::TStringList patterns;
      patterns.Add("*.dfm");
      auto assoc = QRVRegFactory()->CreateRegAssoc();
      assoc->ClearAssociations();
      assoc->WriteAssociations(".pas", patterns);
    }
    project = QRVFactory()->CreateProject(kProject);
    ASSERT_TRUE(project->HasVSSProject());
    list = QRVFactory()->CreateItems();
    for (const char* file : kFiles)
      list->Add(QRVFactory()->CreateItemFromFile(file, project.get()));
    op.reset(new testing::TTestOperation);
  }
  void TearDown() override {
    dialog.reset();
    op.reset();
    list.reset();
    project.reset();
    AssociationTest::TearDown();
  }

  // The dialog of the class, filled with the list and the operation.
  template <class T>
  T& Open(TFormPtr<T> made) {
    T& form = *made;
    dialog.reset(made.release());
    form.SetFiles(list.get(), op.get());
    return form;
  }
  TFrmFileListBox& Box() const { return static_cast<TFrmFileListBox&>(*dialog); }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < Box().vlbFileList->Count(); ++i)
      rows.push_back(Box().vlbFileList->Items()->Get(i));
    return rows;
  }
  std::vector<bool> Ticks() const {
    std::vector<bool> ticks;
    for (int i = 0; i < Box().vlbFileList->Count(); ++i)
      ticks.push_back(Box().vlbFileList->Checked(i));
    return ticks;
  }
  std::string Status() const { return Box().sbarStatus->SimpleText(); }
  // The user clicks the row's check box.
  void ClickCheck(int row) const {
    if (!Box().Visible()) Box().Show();
    const vcl::TRect rect = Box().vlbFileList->ItemRect(row);
    vcl::ClickAt(*Box().vlbFileList, {rect.Left + 3, (rect.Top + rect.Bottom) / 2});
  }

  std::unique_ptr<TQRVProject> project;
  std::unique_ptr<TQRVItems> list;
  TExecutePtr<testing::TTestOperation> op;
  TFormPtr<TFrmFileListBox> dialog;
};

// Rows read relative to the project; all ticked shows "Clear &All", which clears every tick and
// disables both run buttons; "&Invert Selection" (Ctrl+I) reverses every tick.
TEST_F(FileListDialogTest, SelectAllClearAllAndInvertFollowTheTicks) {
  auto& form = Open(QRVFormFactory()->CreateFrmFileListNoComment(project.get()));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A.pas", "A.dfm", "B.pas", "C.pas", "D.pas"}));
  form.CheckAll(true);
  form.UpdateStatus();
  EXPECT_EQ(Status(), "5 Selected Files");
  EXPECT_EQ(form.btnSelectAll->Caption(), "Clear &All");
  EXPECT_EQ(form.popupSelectAll->Caption(), "Clear &All");
  form.btnSelectAll->Click();
  EXPECT_EQ(Ticks(), std::vector<bool>(5, false));
  EXPECT_EQ(Status(), "0 Selected Files");
  EXPECT_FALSE(form.btnOKToAll->Enabled());
  EXPECT_FALSE(form.btnOK->Enabled());
  EXPECT_EQ(form.btnSelectAll->Caption(), "Select &All");
  ClickCheck(2);
  EXPECT_EQ(Status(), "1 Selected Files");
  EXPECT_TRUE(form.btnOKToAll->Enabled());
  EXPECT_EQ(vcl::ShortCutToText(form.popupInvertSelection->ShortCut()), "Ctrl+I");
  form.popupInvertSelection->Click();
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, false, true, true}));
  EXPECT_EQ(Status(), "4 Selected Files");
  form.popupSelectAll->Click();
  EXPECT_EQ(Status(), "5 Selected Files");
}

// A unit and its form are ticked and cleared together, by the mouse and by the preset ticks,
// unless associations are switched off.
TEST_F(FileListDialogTest, AUnitAndItsFormAreTickedTogether) {
  auto& form = Open(QRVFormFactory()->CreateFrmFileListNoComment(project.get()));
  ClickCheck(0);
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, false, false, false}));
  ClickCheck(0);
  EXPECT_EQ(Ticks(), std::vector<bool>(5, false));
  EXPECT_EQ(Status(), "0 Selected Files");
  auto preset = QRVFactory()->CreateItems();
  preset->AddCopy(list->GetItem(0));
  form.CheckItems(*preset);
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, false, false, false}));
  form.CheckAll(false);
  QRVRegFactory()->CreateRegAssoc()->SetDisableAssoc(true);
  ClickCheck(0);
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, false, false, false, false}));
}

// "A&pply" on two of five rows: they turn grey and unticked, the others stay as they were, and
// "Cancel" becomes "&Close", which confirms the dialog.
TEST_F(FileListDialogTest, ApplyRunsTheTickedRowsAndLeavesThemGrey) {
  auto& form = Open(QRVFormFactory()->CreateFrmFileListCheckin(project.get()));
  form.memoComment->SetText("applied");
  ClickCheck(2);
  ClickCheck(4);
  vcl::TTestRobot robot;
  form.btnOK->Click();
  EXPECT_EQ(op->done, (std::vector<int>{2, 4}));
  EXPECT_EQ(op->beforeExecuteCalls, 1);
  EXPECT_EQ(op->comments, (std::vector<std::string>{"applied", "applied"}));
  EXPECT_EQ(op->flagValues[0] & 65536, 65536);  // "&Keep checked out" cleared
  EXPECT_EQ(Ticks(), std::vector<bool>(5, false));
  EXPECT_FALSE(form.vlbFileList->ItemEnabled(2));
  EXPECT_FALSE(form.vlbFileList->ItemEnabled(4));
  EXPECT_TRUE(form.vlbFileList->ItemEnabled(3));
  EXPECT_EQ(Status(), "0 Selected Files");
  EXPECT_EQ(form.btnCancel->Caption(), "&Close");
  EXPECT_EQ(form.btnCancel->ModalResult(), vcl::mrOk);
  EXPECT_EQ(list->Count(), 5);  // "A&pply" never shortens the list
  // A disabled row keeps its state against the mouse.
  ClickCheck(2);
  EXPECT_FALSE(form.vlbFileList->Checked(2));
}

// A failing file asks whether to go on; its row stays ticked and enabled, No ends the run.
TEST_F(FileListDialogTest, AFailingApplyAsksAndLeavesItsRowTicked) {
  auto& form = Open(QRVFormFactory()->CreateFrmFileListNoComment(project.get()));
  op->failures[2] = "Access denied";
  form.CheckAll(true);
  form.vlbFileList->SetChecked(1, false);
  vcl::TTestRobot robot;
  robot.ExpectMessage(
      std::string(kFiles[2]) + "\rAccess denied\rContinue operation on other files?", vcl::mrNo);
  form.btnOK->Click();
  EXPECT_EQ(op->done, (std::vector<int>{0, 2}));
  EXPECT_EQ(Ticks(), (std::vector<bool>{false, false, true, true, true}));
  EXPECT_TRUE(form.vlbFileList->ItemEnabled(2));
  EXPECT_EQ(Status(), "3 Selected Files");
  EXPECT_EQ(form.btnCancel->Caption(), "&Close");
}

// "O&K" drops the unticked entries from the list and runs the operation on the rest with the
// comment and the keep flag, then closes the dialog as confirmed.
TEST_F(FileListDialogTest, OKRunsTheTickedFilesWithTheCommentAndCloses) {
  auto& form = Open(QRVFormFactory()->CreateFrmFileListCheckin(project.get()));
  EXPECT_EQ(form.Caption(), "Check In");
  vcl::TTestRobot robot;
  robot.ExpectForm("TFrmFileListCheckin", [&](vcl::TCustomForm&) {
    EXPECT_EQ(Status(), "0 Selected Files");
    ClickCheck(2);
    ClickCheck(3);
    form.chkbKeepCheckedOut->SetChecked(true);
    form.memoComment->SetText("fixed");
    form.btnOKToAll->Click();
  });
  EXPECT_EQ(form.ShowModal(), vcl::mrOk);
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(list->GetItem(0)->GetLocalSpec(), kFiles[2]);
  EXPECT_EQ(op->done, (std::vector<int>{0, 1}));
  EXPECT_EQ(op->comments[1], "fixed");
  EXPECT_EQ(op->flagValues[0] & 131072, 131072);
}

// The add dialog opens without asking when no file qualifies, with "&Other.." focused; the other
// dialogs ask first. Files chosen through "&Other.." join the list only when add accepts them.
TEST_F(FileListDialogTest, TheAddDialogOpensEmptyWithOtherFocused) {
  list->Clear();
  TExecutePtr<TQRVExecute> add = QRVExecuteFactory()->CreateAddFile();
  TFormPtr<TFrmFileListAdd> made = QRVFormFactory()->CreateFrmFileListAdd(project.get());
  TFrmFileListAdd& form = *made;
  form.SetFiles(list.get(), add.get());
  EXPECT_EQ(form.Caption(), "Add files to source control");
  EXPECT_FALSE(form.btnDiff->Visible());
  EXPECT_TRUE(form.ConfirmEmpty());
  EXPECT_EQ(add->GetFlags()->KeepFlag, 131072);
  vcl::TTestRobot robot;
  robot.ExpectForm("TFrmFileListAdd", [&](vcl::TCustomForm&) {
    EXPECT_EQ(form.ActiveControl(), form.btnOther);
    rtl::TStringList chosen;
    chosen.Add(kNew);   // not in SourceSafe: accepted
    chosen.Add(kMain);  // in SourceSafe already: refused
    form.AddLocalFiles(chosen);
    form.btnCancel->Click();
  });
  form.ShowModal();
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->GetItem(0)->GetLocalSpec(), kNew);
  EXPECT_EQ(form.vlbFileList->Items()->Get(0), "New.pas");
  EXPECT_TRUE(form.vlbFileList->Checked(0));

  auto& box = Open(QRVFormFactory()->CreateFrmFileListNoComment(project.get()));
  robot.ExpectMessage(
      "No files were found for this operation.\rWould you still like to open the "
      "dialog?",
      vcl::mrNo);
  EXPECT_FALSE(box.ConfirmEmpty());
}

// A file added from "Other Files" with "Always a&dd this file" comes back in the next all-files
// list of the project; without the box it does not.
TEST_F(FileListDialogTest, AFileKeptByAlwaysAddComesBackInTheNextList) {
  auto& form = Open(QRVFormFactory()->CreateFrmFileListNoComment(project.get()));
  form.btnOther->Click();
  TFrmOtherFiles* other = form.GetOtherFiles();
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->Visible());
  std::unique_ptr<TQRVItem> util =
      QRVFactory()->CreateItemFromVCSPath("/Common/Util.pas", project->GetDatabase());
  std::unique_ptr<TQRVItem> fresh =
      QRVFactory()->CreateItemFromVCSPath("/Other/New.pas", project->GetDatabase());
  other->OnAddFile(*util, true);
  other->OnAddFile(*fresh, false);
  EXPECT_EQ(Rows().back(), "/Other/New.pas");
  EXPECT_EQ(Rows()[5], "/Common/Util.pas");
  EXPECT_EQ(Ticks(), (std::vector<bool>{false, false, false, false, false, true, true}));
  EXPECT_EQ(list->Count(), 7);

  std::unique_ptr<TQRVProject> again = QRVFactory()->CreateProject(kProject);
  auto builder = QRVFileListBuilderFactory()->CreateAllVCSFilesBuilder();
  builder->SetContext(again.get(), nullptr);
  auto next = QRVFactory()->CreateItems();
  builder->Build(*next);
  EXPECT_GE(next->IndexOfSpec("/Common/Util.pas"), 0);
  EXPECT_LT(next->IndexOfSpec("/Other/New.pas"), 0);
}

// A file that differs from SourceSafe is drawn bold; "Show &Diff.." shows its differences, and
// until the viewers are installed says so instead of doing nothing.
TEST_F(FileListDialogTest, ChangedFilesAreBoldAndShowDiffNeverFailsSilently) {
  Database().VSSItem("$/App/C.pas", false)->Checkout("", kFiles[3], 0);
  Write(kFiles[3], "unit C;\r\n// changed\r\nend.\r\n");
  auto& form = Open(QRVFormFactory()->CreateFrmFileListCheckin(project.get()));
  EXPECT_TRUE(form.RowDiffers(3));
  EXPECT_FALSE(form.RowDiffers(2));
  form.btnDiff->Click();  // no selected row: nothing
  form.vlbFileList->SetItemIndex(3);
  try {
    form.btnDiff->Click();
    ADD_FAILURE() << "no error";
  } catch (const EQRVException& e) {
    EXPECT_EQ(e.Message(), "The viewer for ShowDifferences is not installed");
  }
}

// A row too wide for the list shows its full text as a hint over the row, 20 pixels right and 2 up;
// a row that fits shows none.
TEST_F(FileListDialogTest, ALongPathShowsInFullAsAHint) {
  auto& form = Open(QRVFormFactory()->CreateFrmFileListNoComment(project.get()));
  const std::string deep = "/App/Reports/Quarterly/Customers/Addresses/Printing/Labels.pas";
  std::unique_ptr<TQRVItem> item =
      QRVFactory()->CreateItemFromVCSPath(deep, project->GetDatabase());
  form.AddOtherFile(*item, false);
  form.SetBounds(0, 0, 260, 300);
  form.Show();
  const std::string relative = "Reports/Quarterly/Customers/Addresses/Printing/Labels.pas";
  ASSERT_EQ(Rows().back(), relative);
  for (const int row : {5, 0}) {
    SCOPED_TRACE(row);
    const vcl::TRect rect = form.vlbFileList->ItemRect(row);
    vcl::THintInfo info;
    info.HintControl = form.vlbFileList;
    info.CursorPos = {rect.Left + 30, rect.Top + 4};
    std::string hint = form.vlbFileList->Hint();
    bool canShow = true;
    ASSERT_TRUE(static_cast<TQRVForm&>(form).ShowHelpHint(hint, canShow, info));
    EXPECT_EQ(canShow, row == 5);
    if (row == 5) {
      EXPECT_EQ(hint, relative);
      const vcl::TPoint at = form.vlbFileList->ClientToScreen({rect.Left + 20, rect.Top - 2});
      EXPECT_EQ(info.HintPos.X, at.X);
      EXPECT_EQ(info.HintPos.Y, at.Y);
    }
  }
}

// "Ad&vanced.." grows the window by the panel, whose changes go into the flag set in use; the
// remembered size never includes the advanced area.
TEST_F(FileListDialogTest, TheAdvancedAreaNeverCountsInTheRememberedSize) {
  int height = 0;
  {
    TFormPtr<TFrmFileListComment> made = QRVFormFactory()->CreateFrmFileListComment(project.get());
    TFrmFileListComment& form = *made;
    height = form.Height();
    TFrmAdvancedCheckout* panel = QRVFormFactory()->CreateFrmAdvancedCheckout(&form).release();
    form.SetAdvancedPanel(panel);
    form.SetFiles(list.get(), op.get());
    EXPECT_TRUE(form.btnAdvanced->Visible());
    form.Show();
    form.btnAdvanced->Click();
    EXPECT_FALSE(form.btnAdvanced->Enabled());
    EXPECT_TRUE(form.gboxAdvanced->Visible());
    EXPECT_EQ(form.Height(), height + form.gboxAdvanced->Height());
    panel->chkbAllowMultiple->SetState(vcl::cbChecked);
    EXPECT_EQ(op->GetFlags()->CheckOutFlag, 536870912);
    EXPECT_EQ(form.GetFlagsInUse(), op->GetFlags());
  }
  TFormPtr<TFrmFileListComment> again = QRVFormFactory()->CreateFrmFileListComment(project.get());
  EXPECT_EQ(again->Height(), height);
}

}  // namespace
}  // namespace qrv

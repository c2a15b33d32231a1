// The history window over a real database: $/App/Main.pas has four versions, the second labelled
// "Release 1" on the file, and the project $/App above it labelled "Build 7" afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/viewers/TFrmFileDiff.h"
#include "addin/viewers/TFrmHistory.h"
#include "addin/viewers/TFrmHistoryDetails.h"
#include "addin/viewers/tests/ViewerTestSupport.h"
#include "vcl/RobotGTest.h"

namespace qrv {
namespace {

class HistoryTest : public testing::ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    ssapi::ComPtr<ssapi::IVSSItem> main = Database().VSSItem("$/App/Main.pas", false);
    for (const char* line : {"// two", "// three"}) {
      main->Checkout("", kMain, 0);
      Write(kMain, std::string("unit Main;\r\n") + line + "\r\n\r\nend.\r\n");
      main->Checkin(line, kMain, 0);
      if (std::string(line) == "// two") main->Label("Release 1", "the first release");
    }
    Database().VSSItem("$/App", false)->Label("Build 7", "");
    project_ = QRVFactory()->CreateProject(kProject);
    files_ = QRVFactory()->CreateItems();
    files_->Add(QRVFactory()->CreateItemFromFile(kNew, project_.get()));
    files_->Add(QRVFactory()->CreateItemFromFile(kMain, project_.get()));
  }
  void TearDown() override {
    files_.reset();
    project_.reset();
    ViewerTest::TearDown();
  }

  // The window over the files, Main.pas selected.
  TFormPtr<TFrmHistory> Open() {
    TFormPtr<TFrmHistory> history = QRVFormFactory()->CreateFrmHistory();
    history->SetHistoryFiles(files_.get(), project_.get());
    std::unique_ptr<TQRVItems> selected = QRVFactory()->CreateItems();
    selected->AddCopy(files_->GetItem(1));
    history->SelectFile(*selected);
    return history;
  }

  static std::vector<std::string> Rows(const TFrmHistory& history) {
    std::vector<std::string> rows;
    vcl::TListItems* items = history.lvHistory->Items();
    for (int i = 0; i < items->Count(); ++i) {
      vcl::TListItem* row = items->Item(i);
      rows.push_back(row->Caption() + (row->ImageIndex() == TFrmHistory::LabelImage ? "*" : "") +
                     " " + row->SubItems()->Get(2));
    }
    return rows;
  }

  static void Select(TFrmHistory& history, std::initializer_list<int> rows) {
    history.lvHistory->ClearSelection();
    for (int row : rows) history.lvHistory->Items()->Item(row)->SetSelected(true);
  }

  std::unique_ptr<TQRVProject> project_;
  std::unique_ptr<TQRVItems> files_;
};

TEST_F(HistoryTest, VersionsNewestFirstWithLabelRowsAndLabelsOnly) {
  TFormPtr<TFrmHistory> history = Open();
  EXPECT_EQ(history->vlbFileList->Items()->Count(), 2);
  EXPECT_EQ(history->vlbFileList->ItemIndex(), 1);
  const std::vector<std::string> rows = Rows(*history);
  ASSERT_EQ(rows.size(), 5u) << ::testing::PrintToString(rows);
  EXPECT_EQ(rows.front().substr(0, 2), "* ");  // the project's label: no version of its own
  EXPECT_EQ(history->lblHistory->Caption(), "History of: $/App/Main.pas 5 Items");
  EXPECT_FALSE(history->btnDiff->Enabled());

  history->chkbLabelsOnly->SetChecked(true);  // its click lists again
  // The project's label and the file's own label (a version of its own); the others are gone.
  const std::vector<std::string> labels = Rows(*history);
  ASSERT_EQ(labels.size(), 2u) << ::testing::PrintToString(labels);
  EXPECT_EQ(labels[0], rows[0]);
  EXPECT_EQ(labels[1], rows[2]);
  EXPECT_EQ(history->lblHistory->Caption(), "History of: $/App/Main.pas 2 Items");
}

// A project label row stands for the file version below it; with two rows the second selected
// one is the older.
TEST_F(HistoryTest, SelectedVersionsAndTheButtonsTheyEnable) {
  TFormPtr<TFrmHistory> history = Open();
  const int newest = history->lvHistory->Items()->Item(1)->Caption().empty()
                         ? 0
                         : std::stoi(history->lvHistory->Items()->Item(1)->Caption());
  Select(*history, {0});
  EXPECT_TRUE(history->btnView->Enabled());
  EXPECT_TRUE(history->btnDiff->Enabled());
  ASSERT_TRUE(history->SelectedVersion());
  EXPECT_EQ(history->SelectedVersion()->VersionNumber(), newest);
  EXPECT_FALSE(history->SecondSelectedVersion());

  Select(*history, {1, 4});
  EXPECT_FALSE(history->btnView->Enabled());
  EXPECT_TRUE(history->btnDiff->Enabled());
  EXPECT_EQ(history->SelectedVersion()->VersionNumber(), newest);
  EXPECT_EQ(history->SecondSelectedVersion()->VersionNumber(), 1);

  // Di&ff of the two: the older version in the left pane.
  vcl::TTestRobot robot;
  robot.ExpectForm("TFrmFileDiff", [&](vcl::TCustomForm& form) {
    auto& diff = dynamic_cast<TFrmFileDiff&>(form);
    EXPECT_EQ(diff.stbarFileNames->Panels()->Items(0)->Text(), "/App/Main.pas Version:1");
    EXPECT_EQ(diff.stbarFileNames->Panels()->Items(1)->Text(),
              "/App/Main.pas Version:" + std::to_string(newest));
    diff.Close();
  });
  history->btnDiff->Click();
  robot.Verify();

  Select(*history, {1, 2, 3});
  EXPECT_FALSE(history->btnDiff->Enabled());
}

// Di&ff of the project's label row alone compares the newest file version below it with the local
// file (found through the project's working folder): identical at first, then in the difference
// window once the local file changed.
TEST_F(HistoryTest, DiffOfAProjectLabelRowComparesTheVersionBelowWithTheLocalFile) {
  Database().VSSItem("$/App", false)->SetLocalSpec("C:\\Work\\App");
  TFormPtr<TFrmHistory> history = Open();
  Select(*history, {0});
  vcl::TTestRobot robot;
  robot.ExpectMessage("The files are identical", vcl::mrOk);
  history->btnDiff->Click();
  robot.Verify();

  ASSERT_TRUE(win::FileSetReadOnly(kMain, false));
  Write(kMain, "unit Main;\r\n// local\r\n\r\nend.\r\n");
  robot.ExpectForm("TFrmFileDiff", [&](vcl::TCustomForm& form) {
    auto& diff = dynamic_cast<TFrmFileDiff&>(form);
    EXPECT_EQ(diff.stbarFileNames->Panels()->Items(0)->Text(), "/App/Main.pas Version:4");
    EXPECT_EQ(diff.stbarFileNames->Panels()->Items(1)->Text(), kMain);
    EXPECT_EQ(diff.LeftRows.LineText(1), "// three");
    diff.Close();
  });
  history->btnDiff->Click();
  robot.Verify();
}

TEST_F(HistoryTest, DetailsStepThroughTheListAndStopAtItsEnds) {
  TFormPtr<TFrmHistory> history = Open();
  const int last = history->lvHistory->Items()->Count() - 1;
  Select(*history, {last});
  TFormPtr<TFrmHistoryDetails> details = QRVFormFactory()->CreateFrmHistoryDetails(history.get());
  EXPECT_EQ(details->lblVersionStr->Caption(), "1");
  details->btnPrev->Click();  // already the oldest
  EXPECT_EQ(details->lblVersionStr->Caption(), "1");
  EXPECT_EQ(history->lvHistory->Selected()->Index(), last);
  details->btnNext->Click();
  EXPECT_EQ(details->lblVersionStr->Caption(), "2");
  EXPECT_NE(details->memComment->Lines()->Text().find("// two"), std::string::npos);
  for (int i = 0; i < last + 2; ++i) details->btnNext->Click();
  EXPECT_EQ(history->lvHistory->Selected()->Index(), 0);
  // The project's label row shows the file version below it.
  EXPECT_EQ(details->lblVersionStr->Caption(), history->lvHistory->Items()->Item(1)->Caption());
}

TEST_F(HistoryTest, ReopeningRestoresColumnsListWidthAndLabelsOnly) {
  {
    TFormPtr<TFrmHistory> history = Open();
    history->lvHistory->Columns()->Items(1)->SetWidth(91);
    history->vlbFileList->SetWidth(222);
    history->chkbLabelsOnly->SetChecked(true);
  }
  TFormPtr<TFrmHistory> history = Open();
  EXPECT_EQ(history->lvHistory->Columns()->Items(1)->Width(), 91);
  EXPECT_EQ(history->vlbFileList->Width(), 222);
  EXPECT_TRUE(history->chkbLabelsOnly->Checked());
  EXPECT_EQ(Rows(*history).size(), 2u);
}

}  // namespace
}  // namespace qrv

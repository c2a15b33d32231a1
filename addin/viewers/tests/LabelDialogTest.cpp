// The label dialog against a real database: the proposal counted up from the item's latest own
// label (labels of projects above it do not count), the drop-down of its earlier labels, the hint
// with the latest label's comment, and a label SourceSafe refuses keeping the dialog open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/forms/TQRVFormFactory.h"
#include "addin/forms/TQRVHintWindow.h"
#include "addin/sourcesafe/tests/AssociationTestSupport.h"
#include "addin/viewers/TFrmLabel.h"
#include "vcl/RobotGTest.h"

namespace qrv {
namespace {

TEST(NextLabel, CountsUpTheLastRunOfDigits) {
  struct TCase {
    const char* label;
    const char* next;
  } cases[] = {
      {"Release 1.9", "Release 1.10"},
      {"10.10", "10.11"},
      {"ver007", "ver8"},
      {"Build 1.2.15 beta", "Build 1.2.16 beta"},
      {"release 9", "release 10"},
      {"7 and 7", "7 and 8"},  // only the last run, though the same digits come earlier
      {"v99999999999999999999", "v100000000000000000000"},  // wider than any integer
      {"000", "1"},
      {"Final", ""},
      {"", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(NextLabel(c.label), c.next) << c.label;
}

// $/App/Main.pas labelled "Release 1.8" and then "Release 1.9"; afterwards the project $/App got
// the label "App 5", which Main.pas's history shows too.
class LabelDialogTest : public testing::AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    db = ssapi::ComPtr<ssapi::IVSSDatabase>(&Database());
    main = Database().VSSItem("$/App/Main.pas", false);
    main->Label("Release 1.8", "older");
    main->Label("Release 1.9", "The build for the testers");
    Database().VSSItem("$/App", false)->Label("App 5", "the project's");
  }
  TFormPtr<TFrmLabel> Open(ssapi::ComPtr<ssapi::IVSSItem> item) {
    return QRVFormFactory()->CreateFrmLabel(db, std::move(item));
  }
  static std::vector<std::string> Entries(vcl::TComboBox& box) {
    std::vector<std::string> entries;
    for (int i = 0; i < box.Items()->Count(); ++i) entries.push_back(box.Items()->Get(i));
    return entries;
  }
  std::string LatestLabel(const std::string& spec) {
    return Database().VSSItem(spec, false)->Versions(0)->Item(1)->Label();
  }

  ssapi::ComPtr<ssapi::IVSSDatabase> db;
  ssapi::ComPtr<ssapi::IVSSItem> main;
};

// The proposal follows the file's own latest label, not the project's newer one; the drop-down
// lists each own label once, newest first, only when first opened; the mark beside it hints the
// latest label's comment in the add-in's hint window.
TEST_F(LabelDialogTest, ProposesTheNextOfTheItemsOwnLatestLabelAndListsItsLabels) {
  TFormPtr<TFrmLabel> dialog = Open(main);
  EXPECT_EQ(dialog->Caption(), "Label");
  EXPECT_EQ(dialog->edItemSpec->Text(), "/App/Main.pas");
  EXPECT_EQ(dialog->edLabel->Text(), "Release 1.10");
  EXPECT_TRUE(dialog->btnOK->Enabled());
  EXPECT_EQ(Entries(*dialog->cboxLatestLabels), std::vector<std::string>{"Release 1.9"});
  EXPECT_EQ(dialog->cboxLatestLabels->ItemIndex(), 0);
  ASSERT_TRUE(dialog->LatestLabelVersion());
  EXPECT_FALSE(dialog->LabelsLoaded());

  dialog->Show();
  dialog->cboxLatestLabels->SetDroppedDown(true);
  dialog->cboxLatestLabels->SetDroppedDown(false);
  EXPECT_TRUE(dialog->LabelsLoaded());
  EXPECT_EQ(Entries(*dialog->cboxLatestLabels),
            (std::vector<std::string>{"Release 1.9", "Release 1.8"}));
  main->Label("release 1.8", "same label in other letters: not listed again");
  dialog->cboxLatestLabels->SetDroppedDown(true);  // read once only
  dialog->cboxLatestLabels->SetDroppedDown(false);
  EXPECT_EQ(dialog->cboxLatestLabels->Items()->Count(), 2);

  std::string hint = dialog->lblLastLabel->Hint();
  bool canShow = false;
  vcl::THintInfo info;
  info.HintControl = dialog->lblLastLabel;
  ASSERT_TRUE(dialog->ShowHelpHint(hint, canShow, info));
  EXPECT_TRUE(canShow);
  EXPECT_EQ(hint, "The build for the testers");
  EXPECT_EQ(info.HintWindowClass, &TQRVHintWindow::StaticClass());
}

// A file whose only labels belong to the project above it gets no proposal and no hint; OK waits
// for a label. A label too long for SourceSafe keeps the dialog open with SourceSafe's message and
// the likely reason; a shorter one is attached with its comment and closes the dialog.
TEST_F(LabelDialogTest, WithoutOwnLabelOkWaitsAndARefusedLabelKeepsTheDialogOpen) {
  Write("C:\\Work\\App\\Fresh.pas", "unit Fresh;\r\n");
  AddToVSS("/App", "C:\\Work\\App\\Fresh.pas");
  Database().VSSItem("$/App", false)->Label("App 6", "");
  ssapi::ComPtr<ssapi::IVSSItem> fresh = Database().VSSItem("$/App/Fresh.pas", false);
  TFormPtr<TFrmLabel> dialog = Open(fresh);
  EXPECT_EQ(dialog->edLabel->Text(), "");
  EXPECT_FALSE(dialog->btnOK->Enabled());
  EXPECT_FALSE(dialog->LatestLabelVersion());
  EXPECT_EQ(dialog->cboxLatestLabels->Items()->Count(), 0);
  std::string hint = "-";
  bool canShow = true;
  vcl::THintInfo info;
  info.HintControl = dialog->lblLastLabel;
  ASSERT_TRUE(dialog->ShowHelpHint(hint, canShow, info));
  EXPECT_FALSE(canShow);

  dialog->Show();
  dialog->edLabel->SetFocus();
  vcl::PressKey(*dialog->edLabel, 'X');
  EXPECT_TRUE(dialog->btnOK->Enabled());
  vcl::PressKey(*dialog->edLabel, vcl::VK_BACK);
  EXPECT_FALSE(dialog->btnOK->Enabled());

  const std::string tooLong(40, 'L');
  dialog->edLabel->SetText(tooLong);
  {
    vcl::TTestRobot robot;
    robot.ExpectMessage(TFrmLabel::LabelRefusedSuffix, vcl::mrOk);
    dialog->btnOK->Click();
  }
  EXPECT_EQ(dialog->ModalResult(), vcl::mrNone);
  EXPECT_NE(LatestLabel("$/App/Fresh.pas"), tooLong);

  dialog->edLabel->SetText("Beta 1");
  dialog->memoComment->SetText("first own label");
  dialog->btnOK->Click();
  EXPECT_EQ(dialog->ModalResult(), vcl::mrOk);
  ssapi::ComPtr<ssapi::IVSSVersion> latest = fresh->Versions(0)->Item(1);
  EXPECT_EQ(latest->Label(), "Beta 1");
  EXPECT_EQ(latest.As<ssapi::IVSSVersion2>()->LabelComment(), "first own label");
}

}  // namespace
}  // namespace qrv

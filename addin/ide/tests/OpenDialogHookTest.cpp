// The SourceSafe strip in the IDE's open dialogs, over a real database: the strip's place and
// button, the file chosen in SourceSafe opened by the IDE's dialog, Cancel leaving the dialog as it
// was, and the dialogs' own events kept and given back.

#include <gtest/gtest.h>

#include <memory>

#include "addin/ide/TFrmOpenDialog.h"
#include "addin/ide/TQRVOpenDialog.h"
#include "addin/sourcesafe/TFrmOpenFromSS.h"
#include "addin/sourcesafe/tests/AssociationTestSupport.h"
#include "vcl/Dialogs.h"
#include "vcl/RobotGTest.h"
#include "vcl/Windows.h"

namespace qrv {
namespace {

class OpenDialogHookTest : public testing::AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    fileDialog_ = new vcl::TOpenDialog(&mainForm_);
    fileDialog_->SetName(TQRVOpenDialog::FileDialogName);
    fileDialog_->SetInitialDir("C:\\Work");
    fileDialog_->OnShow = [this](vcl::TObject*) { ++idesOwnShows_; };
    vcl::Application()->SetMainForm(&mainForm_);
  }
  void TearDown() override {
    vcl::Application()->SetMainForm(nullptr);
    AssociationTest::TearDown();
  }

  static int StripsShown() {
    int strips = 0;
    for (int i = 0; i < vcl::Screen()->FormCount(); ++i)
      strips += vcl::Screen()->Forms(i)->ClassName() == "TFrmOpenDialog" ? 1 : 0;
    return strips;
  }

  static vcl::HWND DialogWindow(vcl::TCommonDialog* dialog) {
    return vcl::GetParent(dialog->Handle());
  }

  vcl::TForm mainForm_;
  vcl::TOpenDialog* fileDialog_ = nullptr;  // the IDE's file dialog (no project dialog here)
  int idesOwnShows_ = 0;
};

TEST_F(OpenDialogHookTest, TheFileChosenInSourceSafeIsOpenedByTheIdesDialog) {
  TQRVOpenDialog hook(nullptr);
  vcl::TTestRobot robot;
  robot.ExpectForm("TFileDialogForm", [&](vcl::TCustomForm&) {
    TFrmOpenDialog* strip = hook.Strip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(StripsShown(), 1);
    const vcl::HWND window = DialogWindow(fileDialog_);
    vcl::TRect client, ok;
    vcl::GetClientRect(window, client);
    ASSERT_TRUE(vcl::GetWindowRect(vcl::GetDlgItem(window, TQRVOpenDialog::OkButtonID), ok));
    // At the bottom of the grown dialog, across its width, the button as large as OK.
    EXPECT_EQ(strip->Top() + TFrmOpenDialog::StripHeight, client.Height());
    EXPECT_EQ(strip->Width(), client.Width());
    EXPECT_EQ(strip->bvlTopLine->Width(), client.Width() - 16);
    EXPECT_EQ(strip->btnSourceSafe->Width(), ok.Width());
    EXPECT_EQ(strip->btnSourceSafe->Height(), ok.Height());
    EXPECT_EQ(strip->lblOpenFromSS->Caption(), "Open a project or file from SourceSafe");
    robot.ExpectForm("TFrmOpenFromSS", [&](vcl::TCustomForm& form) {
      static_cast<TFrmOpenFromSS&>(form).edLocalSpec->SetText(kMain);
      form.SetModalResult(vcl::mrOk);
    });
    vcl::Click(*strip, "btnSourceSafe");
  });
  ASSERT_TRUE(fileDialog_->Execute());
  robot.Verify();
  EXPECT_EQ(fileDialog_->FileName(), kMain);
  EXPECT_EQ(idesOwnShows_, 1);  // the IDE's own handler still runs
  EXPECT_EQ(hook.Strip(), nullptr);
  EXPECT_EQ(StripsShown(), 0);
}

TEST_F(OpenDialogHookTest, CancelInSourceSafeLeavesTheDialogAsItWasAndTheHookGivesTheEventsBack) {
  {
    TQRVOpenDialog hook(nullptr);
    vcl::TTestRobot robot;
    robot.ExpectForm("TFileDialogForm", [&](vcl::TCustomForm& dialog) {
      const vcl::HWND box =
          vcl::GetDlgItem(DialogWindow(fileDialog_), TQRVOpenDialog::FileNameBoxID);
      vcl::SetWindowText(box, "Typed.pas");
      robot.ExpectForm("TFrmOpenFromSS",
                       [](vcl::TCustomForm& form) { form.SetModalResult(vcl::mrCancel); });
      vcl::Click(*hook.Strip(), "btnSourceSafe");
      EXPECT_EQ(vcl::GetWindowText(box), "Typed.pas");
      dialog.SetModalResult(vcl::mrCancel);
    });
    EXPECT_FALSE(fileDialog_->Execute());
    robot.Verify();
  }
  // Without the hook: no strip, the IDE's own show handler alone.
  vcl::TTestRobot robot;
  robot.ExpectForm("TFileDialogForm", [&](vcl::TCustomForm& dialog) {
    EXPECT_EQ(StripsShown(), 0);
    dialog.SetModalResult(vcl::mrCancel);
  });
  EXPECT_FALSE(fileDialog_->Execute());
  EXPECT_EQ(idesOwnShows_, 2);
}

}  // namespace
}  // namespace qrv

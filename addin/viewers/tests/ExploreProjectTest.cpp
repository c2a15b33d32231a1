// "Explore Project" against a real database and real registry: completion of a sub-project's name
// after the typing pauses, the drop-down of sub-projects or recent projects, OK enabled only for a
// project, and the recent projects kept in "OpenedProjects".

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "addin/forms/TQRVFormFactory.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegWindow.h"
#include "addin/sourcesafe/QRVProjectPaths.h"
#include "addin/sourcesafe/tests/AssociationTestSupport.h"
#include "addin/viewers/TFrmExploreProj.h"
#include "vcl/RobotGTest.h"

namespace qrv {
namespace {

// Besides the association's $/App/Sub: $/App/Zeta and $/App/Sun Dial, and a file $/App/Main.pas.
class ExploreProjectTest : public testing::AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    ForceVSSProject(Database(), "/App/Zeta");
    ForceVSSProject(Database(), "/App/Sun Dial");
    db = ssapi::ComPtr<ssapi::IVSSDatabase>(&Database());
  }
  TFormPtr<TFrmExploreProj> Open() {
    TFormPtr<TFrmExploreProj> dialog = QRVFormFactory()->CreateFrmExploreProj(db);
    dialog->Show();
    dialog->cboxProjectName->SetFocus();
    return dialog;
  }
  static std::vector<std::string> Entries(vcl::TComboBox& box) {
    std::vector<std::string> entries;
    for (int i = 0; i < box.Items()->Count(); ++i) entries.push_back(box.Items()->Get(i));
    return entries;
  }
  static void DropDown(vcl::TComboBox& box) {
    box.SetDroppedDown(true);
    box.SetDroppedDown(false);
  }
  // Runs the event loop until the completion timer has fired (at most a few seconds).
  static void WaitForCompletion(TFrmExploreProj& dialog) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (dialog.timAutoComplete->Enabled() && std::chrono::steady_clock::now() < until)
      vcl::Application()->ProcessMessages();
  }
  std::string Stored() {
    TFormPtr<TFrmExploreProj> probe = QRVFormFactory()->CreateFrmExploreProj(db);
    return QRVRegFactory()->CreateRegWindow()->ReadFormString(
        *probe, TFrmExploreProj::OpenedProjectsValueName, "<none>");
  }

  ssapi::ComPtr<ssapi::IVSSDatabase> db;
};

// Typing a sub-project's first letter after its parent's path completes the name once the timer
// fires, with the completed letters selected and OK enabled; Backspace and Delete start no
// completion; a letter that no sub-project begins with changes nothing.
TEST_F(ExploreProjectTest, TypingCompletesASubProjectAfterThePauseButNeverOnBackspace) {
  TFormPtr<TFrmExploreProj> dialog = Open();
  vcl::TComboBox& box = *dialog->cboxProjectName;
  dialog->SetPath("$/App/");
  EXPECT_EQ(box.Text(), "/App/");
  EXPECT_TRUE(dialog->btnOK->Enabled());
  box.SetSelStart(5);

  vcl::PressKey(box, 'S');
  EXPECT_EQ(box.Text(), "/App/s");
  EXPECT_FALSE(dialog->btnOK->Enabled());
  EXPECT_TRUE(dialog->timAutoComplete->Enabled());
  EXPECT_EQ(dialog->timAutoComplete->Interval(), 300u);
  WaitForCompletion(*dialog);
  EXPECT_FALSE(dialog->timAutoComplete->Enabled());
  EXPECT_EQ(box.Text(), "/App/Sub");  // SourceSafe's order: Sub before Sun Dial
  EXPECT_EQ(box.SelStart(), 6);
  EXPECT_EQ(box.SelLength(), 2);
  EXPECT_TRUE(dialog->btnOK->Enabled());

  for (vcl::WORD key : {vcl::VK_BACK, vcl::VK_DELETE}) {
    vcl::PressKey(box, 'Z');
    ASSERT_TRUE(dialog->timAutoComplete->Enabled());
    vcl::PressKey(box, key);
    EXPECT_FALSE(dialog->timAutoComplete->Enabled()) << key;
  }
  box.SetText("/App/Sun");
  box.SetSelStart(8);
  vcl::PressKey(box, ' ');
  WaitForCompletion(*dialog);
  EXPECT_EQ(box.Text(), "/App/Sun Dial");
  EXPECT_EQ(box.SelText(), "Dial");

  box.SetText("/App/Q");
  box.SetSelStart(6);
  dialog->AutoComplete();
  EXPECT_EQ(box.Text(), "/App/Q");
  box.SetText("/Gone/S");  // a folder SourceSafe does not have
  box.SetSelStart(7);
  dialog->AutoComplete();
  EXPECT_EQ(box.Text(), "/Gone/S");
  box.SetText("/App/S");  // the caret not at the end: no completion
  box.SetSelStart(2);
  dialog->AutoComplete();
  EXPECT_EQ(box.Text(), "/App/S");
}

// The drop-down of a text naming a project lists its sub-projects; of any other text (a file, a
// missing path) the recent projects. OK is enabled only for a project.
TEST_F(ExploreProjectTest, TheDropDownListsSubProjectsOfAProjectElseTheRecentProjects) {
  {
    TFormPtr<TFrmExploreProj> writer = QRVFormFactory()->CreateFrmExploreProj(db);
    QRVRegFactory()->CreateRegWindow()->WriteFormString(
        *writer, TFrmExploreProj::OpenedProjectsValueName, "/Common,\"/App/Sun Dial\"");
    writer->RestorePlacement();  // so that freeing it stores the same again
  }
  TFormPtr<TFrmExploreProj> dialog = Open();
  vcl::TComboBox& box = *dialog->cboxProjectName;
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"/Common", "/App/Sun Dial"}));

  dialog->SetPath("/App");
  DropDown(box);
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"/App/Sub", "/App/Sun Dial", "/App/Zeta"}));
  for (const char* other : {"/App/Main.pas", "/Nowhere", ""}) {
    SCOPED_TRACE(other);
    dialog->SetPath(other);
    EXPECT_FALSE(dialog->btnOK->Enabled());
    DropDown(box);
    EXPECT_EQ(Entries(box), (std::vector<std::string>{"/Common", "/App/Sun Dial"}));
  }
}

// Every OK appends its project to "OpenedProjects" (once, whatever the case); the eleventh pushes
// the oldest out. Cancelling after the drop-down showed sub-projects stores no sub-project.
TEST_F(ExploreProjectTest, OpenedProjectsKeepsTheTenNewest) {
  std::vector<std::string> paths;
  for (int i = 1; i <= 11; ++i) {
    paths.push_back("/P" + std::to_string(i));
    ForceVSSProject(Database(), paths.back());
  }
  for (const std::string& path : paths) {
    TFormPtr<TFrmExploreProj> dialog = Open();
    dialog->SetPath("$" + path);
    dialog->btnOK->Click();
    EXPECT_EQ(dialog->ModalResult(), vcl::mrOk);
    EXPECT_EQ(dialog->ProjectPath, path);
  }
  {
    TFormPtr<TFrmExploreProj> dialog = Open();
    dialog->SetPath("/p11");
    dialog->btnOK->Click();
    EXPECT_EQ(dialog->ProjectPath, "/p11");
  }
  EXPECT_EQ(Stored(), "/P2,/P3,/P4,/P5,/P6,/P7,/P8,/P9,/P10,/P11");

  TFormPtr<TFrmExploreProj> dialog = Open();
  EXPECT_EQ(Entries(*dialog->cboxProjectName),
            std::vector<std::string>(paths.begin() + 1, paths.end()));
  dialog->SetPath("/App");
  DropDown(*dialog->cboxProjectName);
  dialog->btnCancel->Click();
  dialog.reset();
  EXPECT_EQ(Stored(), "/P2,/P3,/P4,/P5,/P6,/P7,/P8,/P9,/P10,/P11");
}

}  // namespace
}  // namespace qrv

// Add, remove, purge and recover against a real database: missing projects made on the way, the
// "Select project" question for a file outside the project folder, which files add offers, and
// the deleted mark.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/operations/TFrmExecuteLog.h"
#include "addin/operations/TQRVExecuteFactory.h"
#include "addin/settings/TFlags.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "addin/sourcesafe/TFrmAddProject.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/sourcesafe/tests/AssociationTestSupport.h"
#include "rtl/StringList.h"
#include "vcl/RobotGTest.h"

namespace qrv {
namespace {

constexpr const char* kDeep = "C:\\Work\\App\\Deep\\Er\\Deep.pas";
constexpr const char* kOutside = "C:\\Elsewhere\\Out.pas";

class AddRemoveTest : public testing::AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    Ide();
    project = QRVFactory()->CreateProject(kProject);
    ASSERT_TRUE(project->HasVSSProject());
    for (const char* file : {kDeep, kOutside}) Write(file, "unit X;\r\n\r\nend.\r\n");
  }
  void TearDown() override {
    list.reset();
    project.reset();
    AssociationTest::TearDown();
  }
  TQRVItems& ListOf(std::initializer_list<const char*> files) {
    list = QRVFactory()->CreateItems();
    for (const char* file : files) list->Add(QRVFactory()->CreateItemFromFile(file, project.get()));
    return *list;
  }
  // The lines of the modal log after errors (nothing when every file went through).
  std::vector<std::string> Run(TQRVExecute& op, vcl::TTestRobot& robot, bool modal,
                               TFlags* flags = nullptr) {
    if (modal) robot.ExpectForm("TFrmExecuteLog", [&](vcl::TCustomForm&) { op.GetLog()->Close(); });
    op.SetItems(list.get());
    op.Execute("added by the test", flags);
    std::vector<std::string> failed;
    for (int i = 0; i < op.GetLog()->lbLog->Count(); ++i)
      if (op.GetLog()->IsErrorLine(i)) failed.push_back(op.GetLog()->lbLog->Items()->Get(i));
    return failed;
  }
  bool InVSS(const std::string& spec) {
    try {
      return static_cast<bool>(Database().VSSItem(spec, false));
    } catch (const rtl::Exception&) {
      return false;
    }
  }

  std::unique_ptr<TQRVProject> project;
  std::unique_ptr<TQRVItems> list;
};

TEST_F(AddRemoveTest, AddCreatesTheMissingProjectsWithoutAQuestion) {
  ASSERT_FALSE(InVSS("$/App/Deep"));
  ListOf({kDeep});
  EXPECT_EQ(list->GetItem(0)->GetSpec(), "/App/Deep/Er/Deep.pas");
  TExecutePtr<TQRVExecute> op = QRVExecuteFactory()->CreateAddFile();
  TFlags flags;
  flags.KeepFlag = ssapi::VSSFLAG_KEEPYES;
  vcl::TTestRobot robot;
  EXPECT_TRUE(Run(*op, robot, false, &flags).empty());
  ssapi::ComPtr<ssapi::IVSSItem> added = Database().VSSItem("$/App/Deep/Er/Deep.pas", false);
  EXPECT_EQ(added->IsCheckedOut(), ssapi::VSSFILE_CHECKEDOUT_ME);  // "&Keep checked out"
  EXPECT_EQ(added->Parent()->Spec(), "$/App/Deep/Er");
}

// A file outside the project folder has no place of its own: the user is asked and may pick the
// parent in "Select project"; No or Cancel fails the file with the product's message.
TEST_F(AddRemoveTest, AFileOutsideTheProjectAsksForItsParentProject) {
  const std::string question = std::string("Quorvane Can not find the parent project for ") +
                               kOutside + ".\rWould you like to select it?";
  const std::string refused = std::string(kOutside) +
                              " - Quorvane could not find under which project " + kOutside +
                              " should be added";
  struct Case {
    const char* name;
    vcl::TModalResult answer;
    const char* pick;  // the project chosen in the dialog; nullptr: Cancel
    std::vector<std::string> failed;
  } const cases[] = {{"No", vcl::mrNo, nullptr, {refused}},
                     {"Cancel", vcl::mrYes, nullptr, {refused}},
                     {"picked", vcl::mrYes, "/Common", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListOf({kOutside});
    ASSERT_NE(list->GetItem(0)->GetSpec().find(".."), std::string::npos);
    TExecutePtr<TQRVExecute> op = QRVExecuteFactory()->CreateAddFile();
    vcl::TTestRobot robot;
    robot.ExpectMessage(question, c.answer);
    std::string caption;
    if (c.answer == vcl::mrYes)
      robot.ExpectForm("TFrmAddProject", [&](vcl::TCustomForm& form) {
        auto& dialog = static_cast<TFrmAddProject&>(form);
        caption = dialog.Caption();
        if (!c.pick) {
          dialog.btnCancel->Click();
          return;
        }
        dialog.tvProjects->SetSelected(dialog.FindProjectNode(c.pick));
        dialog.edProject->SetText("");
        dialog.btnOK->Click();
      });
    EXPECT_EQ(Run(*op, robot, !c.failed.empty()), c.failed);
    EXPECT_EQ(caption, c.answer == vcl::mrYes ? "Select project" : "");
    EXPECT_EQ(InVSS("$/Common/Out.pas"), c.pick != nullptr);
  }
}

// Add offers files not in SourceSafe that exist and pass the masks by their full path; a mask
// without wildcards that names only the file does not keep it out.
TEST_F(AddRemoveTest, AddOffersOnlyNewExistingFilesThatPassTheMasks) {
  struct Case {
    const char* file;
    const char* mask;
    bool offered;
  } const cases[] = {{kNew, "", true},
                     {kNew, "*.pas", false},
                     {kNew, "New.pas", true},
                     {kNew, "C:\\Work\\App\\New.pas", false},
                     {kMain, "", false},                       // in SourceSafe already
                     {"C:\\Work\\App\\Gone.pas", "", false}};  // not on disk
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.mask);
    rtl::TStringList masks;
    if (*c.mask) masks.Add(c.mask);
    QRVRegFactory()->CreateRegOptions()->WriteDontCheckIn(masks);
    TExecutePtr<TQRVExecute> op = QRVExecuteFactory()->CreateAddFile();
    EXPECT_EQ(op->CanExecute(*ListOf({c.file}).GetItem(0)), c.offered);
  }
}

// Remove marks the file deleted and leaves the local file; recover takes the mark away; purge
// destroys the file in SourceSafe for good.
TEST_F(AddRemoveTest, RemoveRecoverAndPurgeChangeOnlySourceSafe) {
  ListOf({kMain});
  // One operation per command, each gone before the next (each has its own log).
  auto run = [&](TExecutePtr<TQRVExecute> op, bool modal) {
    vcl::TTestRobot robot;
    return Run(*op, robot, modal).size();
  };
  EXPECT_FALSE(QRVExecuteFactory()->CreateRecover()->CanExecute(*list->GetItem(0)));
  EXPECT_EQ(run(QRVExecuteFactory()->CreateRemoveFile(), false), 0u);
  EXPECT_TRUE(Database().VSSItem("$/App/Main.pas", true)->Deleted());
  EXPECT_TRUE(win::FileExists(kMain));
  EXPECT_TRUE(QRVExecuteFactory()->CreateRecover()->CanExecute(*list->GetItem(0)));
  EXPECT_EQ(run(QRVExecuteFactory()->CreateRecover(), false), 0u);
  EXPECT_FALSE(Database().VSSItem("$/App/Main.pas", false)->Deleted());
  EXPECT_EQ(run(QRVExecuteFactory()->CreatePurge(), false), 0u);
  EXPECT_FALSE(InVSS("$/App/Main.pas"));
  EXPECT_THROW(Database().VSSItem("$/App/Main.pas", true), rtl::Exception);
  EXPECT_TRUE(win::FileExists(kMain));
  // SourceSafe's refusal is the file's failure: the item is gone.
  EXPECT_EQ(run(QRVExecuteFactory()->CreatePurge(), true), 1u);
}

}  // namespace
}  // namespace qrv

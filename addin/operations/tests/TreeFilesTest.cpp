// The operations' side of the tree dialogs: registered under TQRVTreeFiles, it collects a project's
// files through the file list builders and gets them through the get operation with its log, so
// that "Open from Source Control" asks about missing folders and leaves writeable copies alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/TFrmExecuteLog.h"
#include "addin/operations/TQRVExecuteTreeFiles.h"
#include "addin/sourcesafe/TFrmOpenFromSS.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/sourcesafe/tests/AssociationTestSupport.h"
#include "vcl/RobotGTest.h"

namespace qrv {
namespace {

// $/T/a.pas and $/T/B/b.pas; the operations' variant registered as the library start does.
class TreeFilesTest : public testing::AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    Write("C:\\Src\\a.pas", "// a from SourceSafe\r\n");
    Write("C:\\Src\\b.pas", "// b from SourceSafe\r\n");
    AddToVSS("/T", "C:\\Src\\a.pas");
    AddToVSS("/T/B", "C:\\Src\\b.pas");
    RegisterSingleton(&TQRVExecuteTreeFiles::StaticClass(), &TQRVTreeFiles::StaticClass());
    db = ssapi::ComPtr<ssapi::IVSSDatabase>(&Database());
  }
  ssapi::ComPtr<ssapi::IVSSDatabase> db;
};

TEST_F(TreeFilesTest, TheBuildersCollectTheProjectWithOrWithoutItsSubProjects) {
  ASSERT_EQ(QRVTreeFiles()->ClassName(), "TQRVExecuteTreeFiles");
  std::unique_ptr<TQRVProject> project =
      QRVFactory()->CreateProjectFromVCS(Database().VSSItem("$/T", false), db);
  for (bool subProjects : {false, true}) {
    std::unique_ptr<TQRVItems> list = QRVFactory()->CreateItems();
    QRVTreeFiles()->BuildProjectFiles(*project, subProjects, *list);
    std::vector<std::string> specs;
    for (int i = 0; i < list->Count(); ++i) specs.push_back(list->GetItem(i)->GetSpec());
    const std::vector<std::string> expected =
        subProjects ? std::vector<std::string>{"/T/a.pas", "/T/B/b.pas"}
                    : std::vector<std::string>{"/T/a.pas"};
    EXPECT_EQ(specs, expected);
  }
}

// "Open from Source Control" with sub-projects: the get runs with its log, asks about the missing
// folder, and leaves the writeable copy that was there already as it was.
TEST_F(TreeFilesTest, OpenFromSourceControlGetsThroughTheGetOperationAndItsLog) {
  Write("C:\\Got\\T\\a.pas", "// my own edit\r\n");
  TFormPtr<TFrmOpenFromSS> dialog = QRVFormFactory()->CreateFrmOpenFromSS(db);
  vcl::TTreeNode* root = dialog->tvProjects->Items()->GetFirstNode();
  for (int i = 0; i < root->Count(); ++i)
    if (root->Item(i)->Text() == "T") dialog->tvProjects->SetSelected(root->Item(i));
  dialog->edLocalSpec->SetText("C:\\Got\\T");
  bool logShown = false;
  vcl::TTestRobot robot;
  robot.ExpectMessage(TFrmOpenFromSS::SubProjectsQuestion, vcl::mrYes)
      .ExpectMessage("Folder C:\\Got\\T\\B not found, create?", [&](vcl::TCustomForm& question) {
        for (int i = 0; i < vcl::Screen()->FormCount(); ++i)
          if (auto* log = dynamic_cast<TFrmExecuteLog*>(vcl::Screen()->Forms(i)))
            logShown = log->Visible() && log->lbLog->Count() == 1 &&
                       log->lbLog->Items()->Get(0) == "C:\\Got\\T\\a.pas - OK";
        vcl::Click(question, "Yes");
      });
  dialog->btnOpen->Click();
  robot.Verify();
  EXPECT_TRUE(logShown);
  EXPECT_EQ(dialog->ModalResult(), vcl::mrOk);
  EXPECT_EQ(Read("C:\\Got\\T\\a.pas"), "// my own edit\r\n");
  EXPECT_EQ(Read("C:\\Got\\T\\B\\b.pas"), "// b from SourceSafe\r\n");
}

}  // namespace
}  // namespace qrv

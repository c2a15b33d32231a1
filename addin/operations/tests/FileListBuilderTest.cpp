// The file list builders over a real database and the host IDE's project: the SourceSafe tree, the
// units outside the project folder, the other files, the current file with its companions, the
// files that differ, and the operation as filter.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OperationTestSupport.h"
#include "addin/operations/TQRVFileListBuilder.h"
#include "addin/operations/TQRVFileListBuilderFactory.h"
#include "addin/settings/TRegAssoc.h"
#include "addin/settings/TRegProject.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "rtl/StringList.h"
#include "win/Files.h"

namespace qrv {
namespace {

constexpr const char* kZed = "C:\\Work\\App\\Zed.pas";
constexpr const char* kOld = "C:\\Work\\App\\Old.pas";
constexpr const char* kShared = "C:\\Work\\Lib\\Shared.pas";
constexpr const char* kFreeProject = "C:\\Work\\Free\\Free.dpr";

// $/App: Main.pas, Zed.pas, Old.pas (deleted), Sub/Shared.pas (C:\Work\Lib, whose folder is tied
// to $/App/Sub); App.dpr's units: Main.pas, New.pas ($/Other), ..\Common\Util.pas ($/Common),
// ..\Lib\Shared.pas.
// The all-files build as it is, without a test of its own (the synchronize builders use it so).
class TAllFilesBuilder : public TQRVAllFilesListBuilder {
 public:
  TAllFilesBuilder() = default;
};

class FileListBuilderTest : public testing::AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    Write(kProject,
          "program App;\r\n\r\nuses\r\n  Forms,\r\n  Main in 'Main.pas',\r\n  New in 'New.pas',\r\n"
          "  Util in '..\\Common\\Util.pas',\r\n  Shared in '..\\Lib\\Shared.pas';\r\n\r\n"
          "begin\r\nend.\r\n");
    for (const char* file : {kZed, kOld, kShared}) Write(file, "unit X;\r\n\r\nend.\r\n");
    AddToVSS("/App", kZed);
    AddToVSS("/App", kOld);
    AddToVSS("/App/Sub", kShared);
    Database().VSSItem("$/App/Old.pas", false)->SetDeleted(true);
    Database().VSSItem("$/App", false)->SetLocalSpec("C:\\Work\\App");
    Write("C:\\Work\\Lib\\vss.qrv", "[Default]\r\nSCPATH=$/App/Sub\r\n");
  }
  void TearDown() override {
    project.reset();
    AssociationTest::TearDown();
  }

  // The project opened in the IDE and as association.
  TQRVProject& OpenProject(const std::string& file = kProject) {
    EXPECT_TRUE(Ide().OpenProject(file));
    project = QRVFactory()->CreateProject(file);
    return *project;
  }

  // Builds as the command sets do; each entry as "<SourceSafe path> <local path>".
  std::vector<std::string> Build(TQRVFileListBuilder& builder, TQRVItem* current = nullptr,
                                 TQRVExecute* filter = nullptr) {
    builder.SetContext(project.get(), current);
    builder.SetFilter(filter);
    auto list = QRVFactory()->CreateItems();
    builder.Build(*list);
    std::vector<std::string> entries;
    for (int i = 0; i < list->Count(); ++i)
      entries.push_back(list->GetItem(i)->GetSpec() + " " + list->GetItem(i)->GetLocalSpec());
    return entries;
  }

  static TQRVFileListBuilderFactory& Builders() { return *QRVFileListBuilderFactory(); }

  std::unique_ptr<TQRVProject> project;
};

// The tree depth first without deleted items, then the units outside the folder (one of them
// replacing the tree's entry in its place), then the other files.
TEST_F(FileListBuilderTest, AllFilesWalkTheTreeThenOutsideUnitsThenOtherFiles) {
  OpenProject().GetSettings()->AddOtherFile("$/Other/New.pas");
  auto builder = Builders().CreateAllVCSFilesBuilder();
  EXPECT_EQ(Build(*builder), (std::vector<std::string>{
                                 "/App/Main.pas C:\\Work\\App\\Main.pas",
                                 "/App/Sub/Shared.pas C:\\Work\\Lib\\Shared.pas",
                                 "/App/Zed.pas C:\\Work\\App\\Zed.pas",
                                 "/Common/Util.pas C:\\Work\\Common\\Util.pas",
                                 "/Other/New.pas ",
                             }));
}

TEST_F(FileListBuilderTest, AProjectNotInSourceSafeStillListsOutsideUnitsAndOtherFiles) {
  Write(kFreeProject,
        "program Free;\r\n\r\nuses\r\n  Forms,\r\n  Shared in '..\\Lib\\Shared.pas',\r\n"
        "  Util in '..\\Common\\Util.pas';\r\n\r\nbegin\r\nend.\r\n");
  TQRVProject& free = OpenProject(kFreeProject);
  ASSERT_FALSE(free.HasVSSProject());
  free.GetSettings()->AddOtherFile("$/Other/New.pas");
  // Without a SourceSafe project there is no database either: of all three, only Shared.pas (in
  // SourceSafe through its folder's tie) is in SourceSafe.
  TAllFilesBuilder all;
  EXPECT_EQ(Build(all), (std::vector<std::string>{
                            "/App/Sub/Shared.pas C:\\Work\\Lib\\Shared.pas",
                            " C:\\Work\\Common\\Util.pas",
                            "/Other/New.pas ",
                        }));
  auto builder = Builders().CreateAllVCSFilesBuilder();
  EXPECT_EQ(Build(*builder),
            (std::vector<std::string>{"/App/Sub/Shared.pas C:\\Work\\Lib\\Shared.pas"}));
}

TEST_F(FileListBuilderTest, TheVCSProjectBuilderTakesTheDirectFilesOnly) {
  OpenProject();
  auto builder = Builders().CreateVCSProjectBuilder();
  EXPECT_EQ(Build(*builder), (std::vector<std::string>{"/App/Main.pas C:\\Work\\App\\Main.pas",
                                                       "/App/Zed.pas C:\\Work\\App\\Zed.pas"}));
}

// The IDE's units (the project file first) and forms, filtered by the operation.
TEST_F(FileListBuilderTest, AllLocalFilesAreTheIDEsUnitsThroughTheFilter) {
  OpenProject();
  auto builder = Builders().CreateAllLocalFilesBuilder();
  const std::vector<std::string> all = Build(*builder);
  EXPECT_EQ(all, (std::vector<std::string>{
                     "/App/App.dpr C:\\Work\\App\\App.dpr",
                     "/App/Main.pas C:\\Work\\App\\Main.pas",
                     "/App/New.pas C:\\Work\\App\\New.pas",  // to be added
                     "/Common/Util.pas C:\\Work\\Common\\Util.pas",
                     "/App/Sub/Shared.pas C:\\Work\\Lib\\Shared.pas",
                 }));
  TExecutePtr<testing::TTestOperation> filter(new testing::TTestOperation);
  filter->onlyInSourceSafe = true;
  EXPECT_EQ(Build(*builder, nullptr, filter.get()),
            (std::vector<std::string>{all[1], all[3], all[4]}));
}

TEST_F(FileListBuilderTest, TheCurrentFileBringsItsCompanionsUnlessAssociationsAreOff) {
  OpenProject();
  Write("C:\\Work\\App\\Main.dfm", "object Form1: TForm1\r\nend\r\n");
  auto assoc = QRVRegFactory()->CreateRegAssoc();
  rtl::TStringList patterns;
  patterns.SetText("*.dfm\r\n.dcr\r\n");
  assoc->WriteAssociations(".pas", patterns);
  auto main = QRVFactory()->CreateItemFromFile(kMain, project.get());
  auto builder = Builders().CreateCurrentFileBuilder();
  EXPECT_EQ(Build(*builder, main.get()), (std::vector<std::string>{
                                             "/App/Main.pas C:\\Work\\App\\Main.pas",
                                             "/App/Main.dfm C:\\Work\\App\\Main.dfm",
                                             "/App/Main.dcr C:\\Work\\App\\Main.dcr",
                                         }));
  EXPECT_TRUE(Build(*builder).empty());  // no current file
  builder->SetWithAssociated(false);
  EXPECT_EQ(Build(*builder, main.get()),
            (std::vector<std::string>{"/App/Main.pas C:\\Work\\App\\Main.pas"}));
  builder = Builders().CreateCurrentFileBuilder();
  assoc->SetDisableAssoc(true);
  EXPECT_EQ(Build(*builder, main.get()),
            (std::vector<std::string>{"/App/Main.pas C:\\Work\\App\\Main.pas"}));
}

// Only files whose local copy differs, never one the user has checked out.
TEST_F(FileListBuilderTest, DifferentFilesLeaveOutTheUsersCheckOuts) {
  OpenProject();
  ASSERT_TRUE(win::FileSetReadOnly(kMain, false));
  Write(kMain, "unit Main;\r\n\r\n// changed\r\nend.\r\n");
  Database().VSSItem("$/App/Zed.pas", false)->Checkout("", kZed, 0);
  Write(kZed, "unit Zed;\r\n\r\n// changed\r\nend.\r\n");
  auto builder = Builders().CreateDifferentFilesBuilder();
  EXPECT_EQ(Build(*builder), (std::vector<std::string>{"/App/Main.pas C:\\Work\\App\\Main.pas"}));
}

}  // namespace
}  // namespace qrv

// Version lists with project labels, and working folders (LocalSpec).
#include "SourceSafeFixture.h"

namespace sstest {
namespace {

using namespace ssapi;

std::vector<std::string> Describe(const ComPtr<IVSSVersions>& versions) {
  std::vector<std::string> rows;
  for (int i = 1; i <= versions->Count(); ++i) {
    auto v = versions->Item(i);
    rows.push_back(v->VSSItem()->Spec() + " " + std::to_string(v->VersionNumber()) + " " +
                   v->Action() + (v->Label().empty() ? "" : " [" + v->Label() + "]"));
  }
  return rows;
}

TEST_F(SourceSafeTest, AFilesVersionsShowTheLabelsOfTheProjectsAboveIt) {
  auto database = Login("Admin");
  auto root = database->VSSItem("$/", false);
  auto project = MakeProject(database, "P");
  project->Label("Before", "");  // before the file was there: not in its history
  auto file = AddFile(project, "P/f.pas", "1\n");
  std::string local = LocalPath("P\\f.pas");
  file->Checkout("", local, 0);
  WriteLocal("P/f.pas", "2\n");
  file->Checkin("", local, 0);
  project->Label("Build 1", "project label");
  root->Label("Everything", "");

  auto versions = file->Versions(VSSFLAG_RECURSNO);
  EXPECT_EQ(Describe(versions), (std::vector<std::string>{
                                    "$/ 3 Labeled [Everything]",
                                    "$/P 4 Labeled [Build 1]",
                                    "$/P/f.pas 2 Checked in $/P",
                                    "$/P/f.pas 1 Created",
                                }));
  auto projectLabel = versions->Item(2).As<IVSSVersion2>();
  ASSERT_TRUE(projectLabel);
  EXPECT_EQ(projectLabel->LabelComment(), "project label");
  EXPECT_EQ(projectLabel->VSSItem()->Type(), VSSITEM_PROJECT);
}

TEST_F(SourceSafeTest, AProjectsVersionsIncludeItsContentsUnlessNotRecursive) {
  auto database = Login("Admin");
  auto project = MakeProject(database, "P");
  AddFile(project, "P/f.pas", "1\n");
  auto own = project->Versions(VSSFLAG_RECURSNO);
  auto all = project->Versions(0);
  ASSERT_EQ(own->Count(), 2);  // Created, Added f.pas
  ASSERT_EQ(all->Count(), 3);
  EXPECT_EQ(Describe(all), (std::vector<std::string>{"$/P 2 Added f.pas", "$/P/f.pas 1 Created",
                                                     "$/P 1 Created"}));
}

TEST_F(SourceSafeTest, LocalSpecIsThePerUserWorkingFolder) {
  AddUser("Bob");
  auto database = Login("Admin");
  auto project = database->VSSItem("$/", false)->NewSubproject("App", "");
  auto sub = project->NewSubproject("Sub", "");
  WriteLocal("x.pas", "x");
  auto file = project->Add(LocalPath("x.pas"), "", 0);
  // No working folder yet: empty for the project and its files.
  EXPECT_EQ(project->LocalSpec(), "");
  EXPECT_EQ(file->LocalSpec(), "");
  // A file's working path is its project's folder plus its name; a trailing backslash is dropped.
  project->SetLocalSpec("C:\\Work\\App\\");
  EXPECT_EQ(project->LocalSpec(), "C:\\Work\\App");
  EXPECT_EQ(file->LocalSpec(), "C:\\Work\\App\\x.pas");
  // A sub-project without a folder of its own lies below its parent's.
  EXPECT_EQ(sub->LocalSpec(), "C:\\Work\\App\\Sub");
  // Working folders are kept per user, in the database.
  auto bob = Login("Bob");
  EXPECT_EQ(bob->VSSItem("$/App", false)->LocalSpec(), "");
  bob->VSSItem("$/App", false)->SetLocalSpec("D:\\Bob");
  EXPECT_EQ(Login("Admin")->VSSItem("$/App/x.pas", false)->LocalSpec(), "C:\\Work\\App\\x.pas");
  EXPECT_EQ(Login("Bob")->VSSItem("$/App/x.pas", false)->LocalSpec(), "D:\\Bob\\x.pas");
  // A Get without a path goes to the working folder and says where.
  project->SetLocalSpec(LocalPath("wf"));
  std::string where;
  file->Get(where, 0);
  EXPECT_EQ(where, LocalPath("wf\\x.pas"));
  EXPECT_EQ(ReadLocal(where), "x");
  // Without any working folder, a Get without a path fails with SourceSafe's message.
  bob->VSSItem("$/App", false)->SetLocalSpec("");
  std::string nowhere;
  auto error = OleErrorOf(
      [&] { bob->VSSItem("$/App/Sub", false)->Add(LocalPath("x.pas"), "", 0)->Get(nowhere, 0); });
  EXPECT_EQ(error.ErrorCode(), sourcesafe::kNoWorkingFolder);
}

TEST_F(SourceSafeTest, ASubProjectWithoutItsOwnFolderInheritsItsParentsPath) {
  auto database = Login("Admin");
  auto root = database->VSSItem("$/", false);
  auto a = root->NewSubproject("A", "");
  auto b = a->NewSubproject("B", "");
  auto c = b->NewSubproject("C", "");
  WriteLocal("c.pas", "c");
  auto file = c->Add(LocalPath("c.pas"), "", 0);
  EXPECT_EQ(c->LocalSpec(), "");  // nothing above it has a folder

  // The nearest folder above wins, however far up; a folder of its own wins over it.
  root->SetLocalSpec("C:\\Root");
  EXPECT_EQ(c->LocalSpec(), "C:\\Root\\A\\B\\C");
  a->SetLocalSpec("D:\\Elsewhere\\");
  EXPECT_EQ(b->LocalSpec(), "D:\\Elsewhere\\B");
  EXPECT_EQ(file->LocalSpec(), "D:\\Elsewhere\\B\\C\\c.pas");
  c->SetLocalSpec("E:\\Own");
  EXPECT_EQ(file->LocalSpec(), "E:\\Own\\c.pas");
  EXPECT_EQ(b->LocalSpec(), "D:\\Elsewhere\\B");

  // A Get without a path goes below the inherited folder.
  c->SetLocalSpec("");
  a->SetLocalSpec(LocalPath("wf"));
  std::string where;
  file->Get(where, 0);
  EXPECT_EQ(where, LocalPath("wf\\B\\C\\c.pas"));
  EXPECT_EQ(ReadLocal(where), "c");
}

}  // namespace
}  // namespace sstest

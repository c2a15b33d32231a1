// A file's whole life through the automation interface.
#include <cmath>

#include "SourceSafeFixture.h"
#include "win/System.h"

namespace sstest {
namespace {

using namespace ssapi;

TEST_F(SourceSafeTest, FileLifeFromAddToDestroy) {
  auto database = Login("Admin");
  auto project = MakeProject(database, "App");
  std::string local = LocalPath("App\\Main.pas");

  // Add: the file goes in as version 1 and the local copy becomes read-only.
  auto file = AddFile(project, "App/Main.pas", "line1\n");
  EXPECT_EQ(file->Spec(), "$/App/Main.pas");
  EXPECT_EQ(file->Name(), "Main.pas");
  EXPECT_EQ(file->Parent()->Spec(), "$/App");
  EXPECT_EQ(file->Type(), VSSITEM_FILE);
  EXPECT_FALSE(file->Binary());
  EXPECT_EQ(file->VersionNumber(), 1);
  EXPECT_EQ(file->IsCheckedOut(), VSSFILE_NOTCHECKEDOUT);
  EXPECT_EQ(file->LocalSpec(), local);
  EXPECT_TRUE(IsReadOnly(local));

  // Check out into the working folder: recorded with user, machine, path, version and comment.
  double before = sourcesafe::Now();
  file->Checkout("editing", "", 0);
  EXPECT_EQ(file->IsCheckedOut(), VSSFILE_CHECKEDOUT_ME);
  auto checkouts = file->Checkouts();
  ASSERT_EQ(checkouts->Count(), 1);
  auto checkout = checkouts->Item(1);
  EXPECT_EQ(checkout->Username(), "Admin");
  EXPECT_EQ(checkout->VersionNumber(), 1);
  EXPECT_EQ(checkout->Machine(), win::GetComputerName());
  EXPECT_EQ(checkout->LocalSpec(), local);
  EXPECT_EQ(checkout->Comment(), "editing");
  EXPECT_EQ(checkout->Project(), "$/App");
  EXPECT_GE(checkout->Date(), before - 1e-6);
  EXPECT_LE(checkout->Date(), sourcesafe::Now() + 1e-6);
  EXPECT_FALSE(IsReadOnly(local));

  // Check in with a comment.
  WriteLocal("App/Main.pas", "line1\nline2\n");
  EXPECT_TRUE(file->IsDifferent(local));
  file->Checkin("added line 2", local, 0);
  EXPECT_EQ(file->VersionNumber(), 2);
  EXPECT_EQ(file->IsCheckedOut(), VSSFILE_NOTCHECKEDOUT);
  EXPECT_TRUE(IsReadOnly(local));
  EXPECT_FALSE(file->IsDifferent(local));

  // History, newest first.
  auto versions = file->Versions(0);
  ASSERT_EQ(versions->Count(), 2);
  EXPECT_EQ(versions->Item(1)->VersionNumber(), 2);
  EXPECT_EQ(versions->Item(1)->Action(), "Checked in $/App");
  EXPECT_EQ(versions->Item(1)->Comment(), "added line 2");
  EXPECT_EQ(versions->Item(1)->Username(), "Admin");
  EXPECT_EQ(versions->Item(2)->VersionNumber(), 1);
  EXPECT_EQ(versions->Item(2)->Action(), "Created");
  EXPECT_EQ(versions->Item(1)->VSSItem()->Spec(), "$/App/Main.pas");

  // An old version, by number and through the history.
  std::string old = LocalPath("old.pas");
  file->Version(1)->Get(old, 0);
  EXPECT_EQ(ReadLocal(old), "line1\n");
  std::string viaHistory = LocalPath("history.pas");
  versions->Item(2)->VSSItem()->Get(viaHistory, 0);
  EXPECT_EQ(ReadLocal(viaHistory), "line1\n");
  EXPECT_EQ(file->Version(1)->VersionNumber(), 1);

  // Label with a comment: a version of its own that keeps the content.
  file->Label("Release 1", "first release");
  EXPECT_EQ(file->VersionNumber(), 3);
  auto labeled = file->Versions(0)->Item(1);
  EXPECT_EQ(labeled->Label(), "Release 1");
  auto labeled2 = labeled.As<IVSSVersion2>();
  ASSERT_TRUE(labeled2);
  EXPECT_EQ(labeled2->LabelComment(), "first release");
  std::string atLabel = LocalPath("label.pas");
  file->VersionByLabel("release 1")->Get(atLabel, 0);
  EXPECT_EQ(ReadLocal(atLabel), "line1\nline2\n");

  // Undo a check-out: the local changes go, the file is read-only again.
  file->Checkout("", local, 0);
  WriteLocal("App/Main.pas", "scrap\n");
  file->UndoCheckout(local, 0);
  EXPECT_EQ(ReadLocal(local), "line1\nline2\n");
  EXPECT_TRUE(IsReadOnly(local));
  EXPECT_EQ(file->IsCheckedOut(), VSSFILE_NOTCHECKEDOUT);

  // Delete and recover.
  file->SetDeleted(true);
  EXPECT_TRUE(file->Deleted());
  EXPECT_NE(OleErrorOf([&] { database->VSSItem("$/App/Main.pas", false); }).HelpContext(), 0u);
  EXPECT_EQ(project->Items(false)->Count(), 0);
  EXPECT_EQ(project->Items(true)->Count(), 1);
  auto deleted = database->VSSItem("$/App/Main.pas", true);
  EXPECT_TRUE(deleted->Deleted());
  deleted->SetDeleted(false);
  EXPECT_EQ(database->VSSItem("$/app/main.PAS", false)->Spec(), "$/App/Main.pas");

  // Destroy: gone for good, deleted or not.
  file->Destroy();
  OleErrorOf([&] { database->VSSItem("$/App/Main.pas", false); });
  OleErrorOf([&] { database->VSSItem("$/App/Main.pas", true); });
  EXPECT_EQ(project->Items(true)->Count(), 0);
  // The project's own history recorded each step.
  auto projectHistory = project->Versions(VSSFLAG_RECURSNO);
  std::vector<std::string> actions;
  for (int i = 1; i <= projectHistory->Count(); ++i)
    actions.push_back(projectHistory->Item(i)->Action());
  EXPECT_EQ(actions, (std::vector<std::string>{"Destroyed Main.pas", "Recovered Main.pas",
                                               "Deleted Main.pas", "Added Main.pas", "Created"}));
}

TEST_F(SourceSafeTest, ItemsListsChildrenInNameOrderFromOne) {
  auto database = Login("Admin");
  auto project = MakeProject(database, "P");
  AddFile(project, "P/b.txt", "b");
  project->NewSubproject("Sub", "");
  AddFile(project, "P/A.txt", "a");
  auto items = project->Items(false);
  ASSERT_EQ(items->Count(), 3);
  EXPECT_EQ(items->Item(1)->Name(), "A.txt");
  EXPECT_EQ(items->Item(2)->Name(), "b.txt");
  EXPECT_EQ(items->Item(3)->Name(), "Sub");
  EXPECT_EQ(items->Item(3)->Type(), VSSITEM_PROJECT);
  EXPECT_THROW(items->Item(0), EOleSysError);
  EXPECT_THROW(items->Item(4), EOleSysError);
  EXPECT_FALSE(database->VSSItem("$/", false)->Parent());
}

TEST_F(SourceSafeTest, AddDetectsBinaryFilesAndHonoursTheBinaryFlags) {
  auto database = Login("Admin");
  auto project = MakeProject(database, "P");
  EXPECT_TRUE(AddFile(project, "P/a.bin", std::string("MZ\0\x01", 4))->Binary());
  EXPECT_FALSE(AddFile(project, "P/b.txt", "text")->Binary());
  EXPECT_TRUE(AddFile(project, "P/c.txt", "text", VSSFLAG_BINBINARY)->Binary());
  EXPECT_FALSE(AddFile(project, "P/d.bin", std::string("\0", 1), VSSFLAG_BINTEXT)->Binary());
  // Keep: the new file stays checked out and writable.
  auto kept = AddFile(project, "P/e.txt", "e", VSSFLAG_KEEPYES);
  EXPECT_EQ(kept->IsCheckedOut(), VSSFILE_CHECKEDOUT_ME);
  EXPECT_FALSE(IsReadOnly(LocalPath("P\\e.txt")));
  // The same name twice is refused, also when the first one is deleted.
  project->Items(false)->Item(1)->SetDeleted(true);
  auto error = OleErrorOf([&] { AddFile(project, "P/a.bin", "again"); });
  EXPECT_NE(error.HelpContext(), 0u);
}

TEST_F(SourceSafeTest, NamesWithSeparatorsColonsOrDotDotAreRefused) {
  auto database = Login("Admin");
  auto root = database->VSSItem("$/", false);
  for (std::string name : {"a/b", "a\\b", "c:d", "..", ".", "", "tab\tname"}) {
    SCOPED_TRACE(name);
    auto error = OleErrorOf([&] { root->NewSubproject(name, ""); });
    EXPECT_EQ(error.ErrorCode(), sourcesafe::kInvalidName);
    EXPECT_NE(error.HelpContext(), 0u);
  }
  EXPECT_EQ(root->Items(true)->Count(), 0);
  // Dots inside a name are fine.
  EXPECT_EQ(root->NewSubproject("a..b", "")->Spec(), "$/a..b");
}

}  // namespace
}  // namespace sstest

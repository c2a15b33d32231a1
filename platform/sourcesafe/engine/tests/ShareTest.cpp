// Shares, links, pins and branches.
#include "SourceSafeFixture.h"

namespace sstest {
namespace {

using namespace ssapi;

class ShareTest : public SourceSafeTest {
 protected:
  void SetUp() override {
    SourceSafeTest::SetUp();
    database_ = Login("Admin");
    a_ = MakeProject(database_, "A");
    b_ = MakeProject(database_, "B");
    fileA_ = AddFile(a_, "A/Common.pas", "v1\n");
    CheckIn(fileA_, "A", "v2\n");
    b_->Share(fileA_, "", 0);
    fileB_ = database_->VSSItem("$/B/Common.pas", false);
  }

  void CheckIn(const ComPtr<IVSSItem>& file, const std::string& folder, const std::string& text) {
    std::string local = LocalPath(folder + "\\Common.pas");
    file->Checkout("", local, 0);
    WriteLocal(folder + "/Common.pas", text);
    file->Checkin("", local, 0);
  }

  std::string Content(const ComPtr<IVSSItem>& file) {
    std::string out = LocalPath("out-" + std::to_string(++outputs_) + ".pas");
    file->Get(out, 0);
    return ReadLocal(out);
  }

  static int LinkCount(const ComPtr<IVSSItem>& item) {
    auto newer = item.As<IVSSItem2>();
    EXPECT_TRUE(newer);
    return newer ? newer->Links()->Count() : -1;
  }

  ComPtr<IVSSDatabase> database_;
  ComPtr<IVSSItem> a_, b_, fileA_, fileB_;
  int outputs_ = 0;
};

TEST_F(ShareTest, ASharedFileIsOneFileInTwoProjects) {
  EXPECT_EQ(LinkCount(fileA_), 2);
  EXPECT_EQ(LinkCount(fileB_), 2);
  auto links = fileB_.As<IVSSItem2>()->Links();
  EXPECT_EQ(links->Item(1)->Spec(), "$/A/Common.pas");
  EXPECT_EQ(links->Item(2)->Spec(), "$/B/Common.pas");
  // A check-in through one link is the latest version in both.
  CheckIn(fileB_, "B", "v3\n");
  EXPECT_EQ(fileA_->VersionNumber(), 3);
  EXPECT_EQ(Content(fileA_), "v3\n");
  // A check-out through one link shows in the other.
  fileA_->Checkout("", LocalPath("A\\Common.pas"), 0);
  EXPECT_EQ(fileB_->IsCheckedOut(), VSSFILE_CHECKEDOUT_ME);
  // Sharing into a project that already has the name is refused.
  EXPECT_NE(OleErrorOf([&] { b_->Share(fileA_, "", 0); }).HelpContext(), 0u);
  // Deleting one link leaves the other.
  fileB_->SetDeleted(true);
  EXPECT_FALSE(fileA_->Deleted());
}

TEST_F(ShareTest, APinnedFileCannotBeCheckedOutUntilBranched) {
  // Sharing an old version into its own project pins the file there.
  b_->Share(fileB_->Version(1), "", 0);
  EXPECT_EQ(fileB_->VersionNumber(), 1);
  EXPECT_EQ(Content(fileB_), "v1\n");
  auto refused = OleErrorOf([&] { fileB_->Checkout("", LocalPath("B\\Common.pas"), 0); });
  EXPECT_EQ(refused.Message(), "File $/B/Common.pas is pinned and cannot be checked out");
  EXPECT_NE(refused.HelpContext(), 0u);
  EXPECT_EQ(fileB_->IsCheckedOut(), VSSFILE_NOTCHECKEDOUT);
  // The other link moves on; the pinned one stays.
  CheckIn(fileA_, "A", "v3\n");
  EXPECT_EQ(Content(fileB_), "v1\n");
  EXPECT_EQ(Content(fileA_), "v3\n");

  // Branch: the pinned link gets a file of its own, from the pinned version, unpinned.
  auto branched = fileB_.As<IVSSItem2>()->Branch("", 0);
  EXPECT_EQ(LinkCount(branched), 1);
  EXPECT_EQ(LinkCount(fileA_), 1);
  EXPECT_EQ(Content(branched), "v1\n");
  CheckIn(branched, "B", "branch\n");
  EXPECT_EQ(Content(branched), "branch\n");
  EXPECT_EQ(Content(fileA_), "v3\n");
  // The branch keeps the history up to its starting point.
  auto history = branched->Versions(0);
  ASSERT_EQ(history->Count(), 3);
  EXPECT_EQ(history->Item(2)->Action(), "Branched at version 1");
  EXPECT_EQ(history->Item(3)->Action(), "Created");
}

TEST_F(ShareTest, SharingTheItemItselfIntoItsProjectUnpins) {
  b_->Share(fileB_->Version(1), "", 0);
  ASSERT_EQ(fileB_->VersionNumber(), 1);
  b_->Share(fileB_, "", 0);
  EXPECT_EQ(fileB_->VersionNumber(), 2);
  std::string local = LocalPath("B\\Common.pas");
  fileB_->Checkout("", local, 0);
  EXPECT_EQ(ReadLocal(local), "v2\n");
}

TEST_F(ShareTest, ProjectsShareWithOrWithoutTheirSubprojects) {
  auto sub = a_->NewSubproject("Sub", "");
  sub->SetLocalSpec(LocalPath("A\\Sub"));
  AddFile(sub, "A/Sub/Deep.pas", "deep\n");
  auto flat = MakeProject(database_, "Flat");
  auto deep = MakeProject(database_, "Deep");
  flat->Share(a_, "", VSSFLAG_RECURSNO);
  deep->Share(a_, "", VSSFLAG_RECURSYES);
  EXPECT_EQ(LinkCount(database_->VSSItem("$/Flat/A/Common.pas", false)), 4);
  EXPECT_EQ(OleErrorOf([&] { database_->VSSItem("$/Flat/A/Sub", false); }).ErrorCode(),
            sourcesafe::kItemNotFound);
  auto shared = database_->VSSItem("$/Deep/A/Sub/Deep.pas", false);
  EXPECT_EQ(LinkCount(shared), 2);
  EXPECT_EQ(Content(shared), "deep\n");
  // A project cannot go into itself.
  EXPECT_NE(OleErrorOf([&] { sub->Share(a_, "", VSSFLAG_RECURSYES); }).HelpContext(), 0u);
}

}  // namespace
}  // namespace sstest

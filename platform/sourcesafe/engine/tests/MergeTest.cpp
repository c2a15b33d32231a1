// Two users with multiple check-outs of one file: check-in merges three ways.
#include "SourceSafeFixture.h"
#include "sourcesafe/Merge.h"

namespace sstest {
namespace {

using namespace ssapi;

// Two logged-in users with separate working folders share one five-line file, which Alice adds as
// version 1. BothEdit then leaves the database at version 2 with Alice's text, while Bob still
// holds a check-out made from version 1 and an edited local file. The merge tests start from that
// state and look at what Bob's check-in does to the version number, his check-out and his local
// files.
class TwoUsersTest : public SourceSafeTest {
 protected:
  void SetUp() override {
    SourceSafeTest::SetUp();
    AddUser("Alice");
    AddUser("Bob");
    alice_ = Login("Alice");
    bob_ = Login("Bob");
    auto project = alice_->VSSItem("$/", false)->NewSubproject("P", "");
    project->SetLocalSpec(LocalPath("alice"));
    bob_->VSSItem("$/P", false)->SetLocalSpec(LocalPath("bob"));
    aliceFile_ = project->Add(WriteLocal("alice/Unit.pas", "a\nb\nc\nd\ne\n"), "", 0);
    // Fetched through Bob's own session, because IsCheckedOut answers from the point of view of
    // the session's user.
    bobFile_ = bob_->VSSItem("$/P/Unit.pas", false);
    aliceLocal_ = LocalPath("alice\\Unit.pas");
    bobLocal_ = LocalPath("bob\\Unit.pas");
  }

  // Both check out (multiple allowed); Alice's change goes in first.
  void BothEdit(const std::string& aliceText, const std::string& bobText) {
    // Both must ask for a non-exclusive check-out, since the database default is exclusive. Bob's
    // has to come before Alice's check-in: his base is then version 1, and his own check-in has
    // something to merge.
    aliceFile_->Checkout("", aliceLocal_, VSSFLAG_CHKEXCLUSIVENO);
    bobFile_->Checkout("", bobLocal_, VSSFLAG_CHKEXCLUSIVENO);
    EXPECT_EQ(bobFile_->IsCheckedOut(), VSSFILE_CHECKEDOUT_ME);
    EXPECT_EQ(bobFile_->Checkouts()->Count(), 2);
    WriteLocal("alice/Unit.pas", aliceText);
    aliceFile_->Checkin("alice", aliceLocal_, 0);
    WriteLocal("bob/Unit.pas", bobText);
  }

  ComPtr<IVSSDatabase> alice_, bob_;
  ComPtr<IVSSItem> aliceFile_, bobFile_;
  std::string aliceLocal_, bobLocal_;
};

TEST_F(TwoUsersTest, ChangesToDifferentLinesMergeIntoANewVersion) {
  BothEdit("A\nb\nc\nd\ne\n", "a\nb\nc\nd\nE\n");
  EXPECT_EQ(bobFile_->IsCheckedOut(), VSSFILE_CHECKEDOUT_ME);
  bobFile_->Checkin("bob", bobLocal_, 0);
  // The add made version 1, Alice's check-in version 2 and the merged text version 3.
  EXPECT_EQ(bobFile_->VersionNumber(), 3);
  EXPECT_EQ(bobFile_->IsCheckedOut(), VSSFILE_NOTCHECKEDOUT);
  std::string latest = LocalPath("latest.pas");
  bobFile_->Get(latest, 0);
  EXPECT_EQ(ReadLocal(latest), "A\nb\nc\nd\nE\n");
  // Bob's local copy holds the merge; no backup was made.
  EXPECT_EQ(ReadLocal(bobLocal_), "A\nb\nc\nd\nE\n");
  EXPECT_FALSE(LocalExists(LocalPath("bob\\Unit.org")));
}

TEST_F(TwoUsersTest, ConflictsGoIntoTheLocalFileWithTheUsersVersionBesideIt) {
  BothEdit("a\nb\nC1\nd\ne\n", "a\nb\nC2\nd\nE\n");
  // A conflict raises no error. A caller can tell it from a finished check-in by the unchanged
  // version number and the check-out that is still there.
  bobFile_->Checkin("bob", bobLocal_, 0);   // no error
  EXPECT_EQ(bobFile_->VersionNumber(), 2);  // no version was made
  EXPECT_EQ(bobFile_->IsCheckedOut(), VSSFILE_CHECKEDOUT_ME);
  EXPECT_EQ(ReadLocal(bobLocal_),
            "a\nb\n"
            "<<<<<<< SourceSafe version\n"
            "C1\n"
            "======= \n"
            "C2\n"
            ">>>>>>> Local version\n"
            "d\nE\n");
  EXPECT_EQ(ReadLocal(LocalPath("bob\\Unit.org")), "a\nb\nC2\nd\nE\n");
  EXPECT_FALSE(IsReadOnly(bobLocal_));

  // The resolved file goes in without another merge.
  WriteLocal("bob/Unit.pas", "a\nb\nC1+C2\nd\nE\n");
  bobFile_->Checkin("resolved", bobLocal_, 0);
  EXPECT_EQ(bobFile_->VersionNumber(), 3);
  EXPECT_EQ(bobFile_->IsCheckedOut(), VSSFILE_NOTCHECKEDOUT);
  std::string latest = LocalPath("latest.pas");
  aliceFile_->Get(latest, 0);
  EXPECT_EQ(ReadLocal(latest), "a\nb\nC1+C2\nd\nE\n");
}

TEST_F(TwoUsersTest, TheMergeBackupExtensionIsADatabaseSetting) {
  fs::path ini = root_ / "db" / "srcsafe.ini";
  std::string text = ReadHostFile(ini);
  // 23 is the length of the setting text being replaced. The text must be present in the file, or
  // replace throws out_of_range.
  text.replace(text.find("Merge_Backup_Ext = .org"), 23, "Merge_Backup_Ext = .mine");
  // The temporary stream closes at the end of this statement, so the new text is in the file
  // before Bob logs in.
  std::ofstream(ini, std::ios::trunc) << text;
  // Check-in must run in a session opened after the change, so Bob's database and file objects are
  // both fetched again.
  bob_ = Login("Bob");
  bobFile_ = bob_->VSSItem("$/P/Unit.pas", false);
  // Neither side keeps a line of the base, so the whole file conflicts and a backup is written.
  BothEdit("x\n", "y\n");
  bobFile_->Checkin("", bobLocal_, 0);
  EXPECT_EQ(ReadLocal(LocalPath("bob\\Unit.mine")), "y\n");
  EXPECT_FALSE(LocalExists(LocalPath("bob\\Unit.org")));
}

TEST_F(TwoUsersTest, ExclusiveCheckoutsShutOthersOut) {
  aliceFile_->Checkout("", aliceLocal_, VSSFLAG_CHKEXCLUSIVEYES);
  EXPECT_EQ(bobFile_->IsCheckedOut(), VSSFILE_CHECKEDOUT);
  // Bob's non-exclusive request does not help him: the exclusive check-out Alice already holds
  // decides.
  auto error = OleErrorOf([&] { bobFile_->Checkout("", bobLocal_, VSSFLAG_CHKEXCLUSIVENO); });
  EXPECT_EQ(error.Message(), "File $/P/Unit.pas is checked out by Alice");
  EXPECT_NE(error.HelpContext(), 0u);
  // The database's default (srcsafe.ini: Multiple_Checkouts = No) is exclusive too.
  aliceFile_->UndoCheckout(aliceLocal_, 0);
  // With no flag given, the choice falls to the database setting.
  aliceFile_->Checkout("", aliceLocal_, 0);
  OleErrorOf([&] { bobFile_->Checkout("", bobLocal_, VSSFLAG_CHKEXCLUSIVENO); });
  // A second check-out by the same user is refused.
  OleErrorOf([&] { aliceFile_->Checkout("", aliceLocal_, 0); });
  // Undo by someone who has no check-out is refused and changes nothing.
  OleErrorOf([&] { bobFile_->UndoCheckout(bobLocal_, 0); });
  EXPECT_EQ(aliceFile_->IsCheckedOut(), VSSFILE_CHECKEDOUT_ME);
}

// The merge itself, on texts.
struct MergeCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  // The common ancestor: a side that equals it in some place has made no change there.
  const char* base;
  const char* database;
  const char* local;
  const char* merged;
  // Counts marked blocks, not lines: two differing lines inside one block count as 1.
  int conflicts;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in MergeCase's namespace.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class Merge3Test : public ::testing::TestWithParam<MergeCase> {};

TEST_P(Merge3Test, MergesByLines) {
  const MergeCase& c = GetParam();
  sourcesafe::TMergeResult result = sourcesafe::Merge3(c.base, c.database, c.local);
  EXPECT_EQ(result.text, c.merged);
  EXPECT_EQ(result.conflicts, c.conflicts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Merge3Test,
    ::testing::Values(
        MergeCase{"OneSideOnly", "a\nb\n", "a\nb\n", "a\nB\n", "a\nB\n", 0},
        MergeCase{"BothSidesApart", "a\nb\nc\nd\n", "A\nb\nc\nd\n", "a\nb\nc\nD\n", "A\nb\nc\nD\n",
                  0},
        MergeCase{"SameChangeTwice", "a\nb\n", "a\nX\n", "a\nX\n", "a\nX\n", 0},
        MergeCase{"InsertAndDelete", "a\nb\nc\nd\ne\n", "a\nnew\nb\nc\nd\ne\n", "a\nb\nc\ne\n",
                  "a\nnew\nb\nc\ne\n", 0},
        MergeCase{"UnequalConflictSides", "a\nb\nc\n", "a\nX\nc\n", "a\nY1\nY2\nc\n",
                  "a\n<<<<<<< SourceSafe version\nX\n======= \nY1\nY2\n>>>>>>> Local version\nc\n",
                  1},
        MergeCase{"EmptyDatabaseSide", "a\nb\nc\n", "a\nc\n", "a\nB\nc\n",
                  "a\n<<<<<<< SourceSafe version\n======= \nB\n>>>>>>> Local version\nc\n", 1},
        MergeCase{"TwoConflicts", "1\n2\n3\n4\n5\n", "A\n2\n3\n4\nE\n", "a\n2\n3\n4\ne\n",
                  "<<<<<<< SourceSafe version\nA\n======= \na\n>>>>>>> Local version\n2\n3\n4\n"
                  "<<<<<<< SourceSafe version\nE\n======= \ne\n>>>>>>> Local version\n",
                  2},
        MergeCase{"AdjacentLinesConflict", "a\nb\n", "A\nb\n", "a\nB\n",
                  "<<<<<<< SourceSafe version\nA\nb\n======= \na\nB\n>>>>>>> Local version\n", 1},
        MergeCase{"CrLfFollowsTheLocalFile", "a\r\n-\r\nb\r\n", "A\r\n-\r\nb\r\n",
                  "a\r\n-\r\nB\r\n", "A\r\n-\r\nB\r\n", 0},
        MergeCase{"NoFinalLineBreakKept", "a\n-\nb", "A\n-\nb", "a\n-\nB", "A\n-\nB", 0}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace sstest

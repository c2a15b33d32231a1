// The flag words of Get, Checkout, Checkin, UndoCheckout and IsDifferent.
#include <sys/stat.h>
#include <utime.h>

#include <ctime>

#include "SourceSafeFixture.h"

namespace sstest {
namespace {

using namespace ssapi;

// Runs tables of flag words against one file, $/P/f.pas, whose stored content starts as "db\n",
// and checks content, read-only state, file time and check-out state afterwards. The fixture's
// Prepare puts the local copy into a known state, and the tests tell by its text where the copy
// came from: "db\n" from the database, "old\n" or "mine\n" from the local side. Some tables carry
// the check-out state or the local copy from one row to the next, so the order of rows and the
// clean-up at the end of a loop matter.
enum class Local { Missing, ReadOnlyOld, WritableOld, WritableSame };
// Written means the local copy holds the database content afterwards, Kept that it still holds
// "old\n" without an error, and WritableError that the call throws and leaves "old\n" in place.
enum class Outcome { Written, Kept, WritableError };

class FlagTest : public SourceSafeTest {
 protected:
  // The base fixture must be set up before Login. The text added here is the one that Prepare
  // writes for WritableSame, so the two must change together.
  void SetUp() override {
    SourceSafeTest::SetUp();
    database_ = Login("Admin");
    project_ = MakeProject(database_, "P");
    file_ = AddFile(project_, "P/f.pas", "db\n");
    local_ = LocalPath("P\\f.pas");
  }

  // Removes what an earlier case left, read-only or not, so every state is built from no file.
  // Write permission is taken away last, after the content is in place.
  void Prepare(Local state) {
    fs::path host = win::ToHostPath(local_);
    if (fs::exists(host)) fs::permissions(host, fs::perms::owner_write, fs::perm_options::add);
    fs::remove(host);
    if (state == Local::Missing) return;
    WriteLocal("P/f.pas", state == Local::WritableSame ? "db\n" : "old\n");
    if (state == Local::ReadOnlyOld)
      fs::permissions(host, fs::perms::owner_write, fs::perm_options::remove);
  }

  static std::time_t ModificationTime(const std::string& windowsPath) {
    struct stat info {};
    ::stat(win::ToHostPath(windowsPath).c_str(), &info);
    return info.st_mtime;
  }
  static void SetModificationTime(const std::string& windowsPath, std::time_t time) {
    struct utimbuf times {
      time, time
    };
    ::utime(win::ToHostPath(windowsPath).c_str(), &times);
  }
  // A TDateTime (local time) in seconds since 1970.
  static std::time_t UnixTime(double date) {
    // Day 25569 is 1970-01-01, and the added 0.5 rounds to whole seconds. For example, 25570.5 is
    // 1.5 days, or 129600 local seconds; at one hour ahead of UTC the offset of 3600 is subtracted
    // and 126000 remains. localtime_r is called just for that offset.
    auto local = static_cast<std::time_t>((date - 25569.0) * 86400.0 + 0.5);
    std::tm tm{};
    localtime_r(&local, &tm);
    return local - tm.tm_gmtoff;
  }

  ComPtr<IVSSDatabase> database_;
  ComPtr<IVSSItem> project_, file_;
  // The Windows form of the path, as the automation interface takes it; direct file access
  // converts it with win::ToHostPath.
  std::string local_;
};

// The state before the Get, its flags, and what must be true of the local copy after it.
struct GetCase {
  const char* name;
  int flags;
  Local before;
  bool checkedOut;
  Outcome outcome;
  bool readOnlyAfter;
};

TEST_F(FlagTest, GetWritesReadOnlyUnlessToldOrCheckedOutAndGuardsWritableCopies) {
  // A writable copy blocks the Get only when its content differs from the version; an equal one is
  // accepted and becomes read-only. In the last row the check-out outweighs VSSFLAG_USERROYES, so
  // the file stays writable.
  const GetCase cases[] = {
      {"default", 0, Local::Missing, false, Outcome::Written, true},
      {"writable", VSSFLAG_USERRONO, Local::Missing, false, Outcome::Written, false},
      {"read-only", VSSFLAG_USERROYES, Local::Missing, false, Outcome::Written, true},
      {"read-only copy replaced", 0, Local::ReadOnlyOld, false, Outcome::Written, true},
      {"writable copy, default", 0, Local::WritableOld, false, Outcome::WritableError, false},
      {"writable copy, ask", VSSFLAG_REPASK, Local::WritableOld, false, Outcome::WritableError,
       false},
      {"writable copy, replace", VSSFLAG_REPREPLACE, Local::WritableOld, false, Outcome::Written,
       true},
      {"writable copy, skip", VSSFLAG_REPSKIP, Local::WritableOld, false, Outcome::Kept, false},
      {"writable copy equal to the version", 0, Local::WritableSame, false, Outcome::Written, true},
      {"checked out to me", VSSFLAG_USERROYES | VSSFLAG_REPREPLACE, Local::WritableOld, true,
       Outcome::Written, false},
  };
  for (const GetCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Checking out to another path leaves local_ free for Prepare, which must come afterwards to
    // set the state the Get will meet.
    if (c.checkedOut) file_->Checkout("", LocalPath("elsewhere.pas"), 0);
    Prepare(c.before);
    std::string local = local_;
    if (c.outcome == Outcome::WritableError) {
      auto error = OleErrorOf([&] { file_->Get(local, c.flags); });
      // A zero help context marks this refusal; callers can tell it from errors such as an invalid
      // name, which carry a nonzero one.
      EXPECT_EQ(error.HelpContext(), 0u);
      EXPECT_EQ(error.ErrorCode(), sourcesafe::kWritableFile);
      EXPECT_EQ(error.Message(), "A writable copy of " + local_ + " already exists");
      EXPECT_EQ(ReadLocal(local_), "old\n");
    } else {
      file_->Get(local, c.flags);
      EXPECT_EQ(ReadLocal(local_), c.outcome == Outcome::Written ? "db\n" : "old\n");
    }
    EXPECT_EQ(IsReadOnly(local_), c.readOnlyAfter);
    if (c.checkedOut) file_->UndoCheckout(LocalPath("elsewhere.pas"), VSSFLAG_DELNO);
  }
}

TEST_F(FlagTest, GetSetsTheFileTimeTheFlagsAskFor) {
  // Version 2 remembers the time its file had when it was checked in.
  constexpr std::time_t kModified = 978307200;  // 2001-01-01
  file_->Checkout("", local_, 0);
  WriteLocal("P/f.pas", "two\n");
  // Must follow WriteLocal, which gives the file the current time, and precede Checkin, which
  // records the time.
  SetModificationTime(local_, kModified);
  file_->Checkin("", local_, 0);
  std::time_t checkedIn = UnixTime(file_->Versions(0)->Item(1)->Date());

  std::string out = LocalPath("out.pas");
  file_->Get(out, VSSFLAG_TIMEMOD | VSSFLAG_REPREPLACE);
  EXPECT_EQ(ModificationTime(out), kModified);
  file_->Get(out, VSSFLAG_TIMEUPD | VSSFLAG_REPREPLACE);
  // One second of tolerance covers the rounding of a date kept as a fraction of a day.
  EXPECT_LE(std::abs(ModificationTime(out) - checkedIn), 1);
  // Puts the old time back first. The time left by VSSFLAG_TIMEUPD is so recent that it could pass
  // the next check even if VSSFLAG_TIMENOW did nothing.
  SetModificationTime(out, kModified);
  file_->Get(out, VSSFLAG_TIMENOW | VSSFLAG_REPREPLACE);
  EXPECT_LE(std::abs(ModificationTime(out) - std::time(nullptr)), 5);
}

TEST_F(FlagTest, IsDifferentComparesByContentsChecksumOrTime) {
  std::string out = LocalPath("out.pas");
  // The check-in time makes the time comparison agree at first, and the writable copy lets the
  // test overwrite it below.
  file_->Get(out, VSSFLAG_TIMEUPD | VSSFLAG_USERRONO);
  for (int flags : {0, VSSFLAG_CMPFULL, VSSFLAG_CMPCHKSUM, VSSFLAG_CMPTIME})
    EXPECT_FALSE(file_->IsDifferent(out, flags)) << flags;
  // Same content, other time: only the time comparison sees a difference.
  SetModificationTime(out, 978307200);
  EXPECT_FALSE(file_->IsDifferent(out, VSSFLAG_CMPFULL));
  EXPECT_FALSE(file_->IsDifferent(out, VSSFLAG_CMPCHKSUM));
  EXPECT_TRUE(file_->IsDifferent(out, VSSFLAG_CMPTIME));
  // Same size, other bytes: the size agrees, the checksum does not.
  std::string same = ReadLocal(out);
  // Picks a byte that is sure to differ: "db\n" becomes "xb\n", still three bytes long.
  same[0] = same[0] == 'x' ? 'y' : 'x';
  WriteLocal("out.pas", same);
  EXPECT_TRUE(file_->IsDifferent(out, VSSFLAG_CMPFULL));
  EXPECT_TRUE(file_->IsDifferent(out, VSSFLAG_CMPCHKSUM));
  // Other content.
  WriteLocal("out.pas", "changed\n");
  EXPECT_TRUE(file_->IsDifferent(out, VSSFLAG_CMPFULL));
  EXPECT_TRUE(file_->IsDifferent(out, VSSFLAG_CMPCHKSUM));
  // A missing file is different.
  EXPECT_TRUE(file_->IsDifferent(LocalPath("missing.pas")));
}

TEST_F(FlagTest, CheckoutGuardsAWritableCopyWithTheSameRules) {
  Prepare(Local::WritableOld);
  auto error = OleErrorOf([&] { file_->Checkout("", local_, 0); });
  EXPECT_EQ(error.HelpContext(), 0u);
  EXPECT_EQ(file_->IsCheckedOut(), VSSFILE_NOTCHECKEDOUT);
  // Skip: checked out, the local copy kept.
  file_->Checkout("", local_, VSSFLAG_REPSKIP);
  EXPECT_EQ(file_->IsCheckedOut(), VSSFILE_CHECKEDOUT_ME);
  EXPECT_EQ(ReadLocal(local_), "old\n");
  // VSSFLAG_DELNO leaves the writable "old\n" in place, so the check-out with replace meets the
  // same obstacle again.
  file_->UndoCheckout(local_, VSSFLAG_DELNO);
  // Replace: checked out with the latest content, writable.
  file_->Checkout("", local_, VSSFLAG_REPREPLACE);
  EXPECT_EQ(ReadLocal(local_), "db\n");
  EXPECT_FALSE(IsReadOnly(local_));
  file_->UndoCheckout(local_, 0);
  // No local copy at all.
  Prepare(Local::Missing);
  file_->Checkout("", local_, VSSFLAG_GETNO);
  EXPECT_FALSE(LocalExists(local_));
  EXPECT_EQ(file_->IsCheckedOut(), VSSFILE_CHECKEDOUT_ME);
}

// What Checkin gets, whether the local copy was edited before it, and the state it must leave.
struct CheckinCase {
  const char* name;
  int flags;
  bool changed;
  bool newVersion;
  bool stillCheckedOut;
  bool readOnlyAfter;
};

TEST_F(FlagTest, CheckinMakesVersionsAndEndsCheckoutsAsTheFlagsSay) {
  const CheckinCase cases[] = {
      {"changed", 0, true, true, false, true},
      {"changed, keep", VSSFLAG_KEEPYES, true, true, true, false},
      {"changed, keep no", VSSFLAG_KEEPNO, true, true, false, true},
      {"changed, leave writable", VSSFLAG_USERRONO, true, true, false, false},
      {"unchanged", 0, false, false, false, true},
      {"unchanged, check in anyway", VSSFLAG_UPDUPDATE, false, true, false, true},
      {"unchanged, undo", VSSFLAG_UPDUNCH, false, false, false, true},
      {"unchanged, keep", VSSFLAG_KEEPYES, false, false, true, false},
  };
  int edits = 0;
  for (const CheckinCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A row that keeps the check-out hands it to the next row. After "leave writable" the file is
    // checked in but its local copy is writable; this check-out with no flags still succeeds
    // because that copy equals the latest version.
    if (file_->IsCheckedOut() != VSSFILE_CHECKEDOUT_ME) file_->Checkout("", local_, 0);
    // The counter gives each changed row a new text, "edit 1" to "edit 4", so a change is never
    // equal to the version before it.
    if (c.changed) WriteLocal("P/f.pas", "edit " + std::to_string(++edits) + "\n");
    int before = file_->VersionNumber();
    file_->Checkin("", local_, c.flags);
    EXPECT_EQ(file_->VersionNumber(), before + (c.newVersion ? 1 : 0));
    EXPECT_EQ(file_->IsCheckedOut(),
              c.stillCheckedOut ? VSSFILE_CHECKEDOUT_ME : VSSFILE_NOTCHECKEDOUT);
    EXPECT_EQ(IsReadOnly(local_), c.readOnlyAfter);
    std::string latest = LocalPath("latest.pas");
    file_->Get(latest, VSSFLAG_REPREPLACE);
    // Holds for unchanged rows too, since their local copy already equals the latest version.
    EXPECT_EQ(ReadLocal(latest), ReadLocal(local_));
  }
}

TEST_F(FlagTest, UndoCheckoutReplacesLeavesOrDeletesTheLocalCopy) {
  struct {
    const char* name;
    int flags;
    const char* content;  // nullptr: deleted
    bool readOnly;
  } const cases[] = {
      {"default", 0, "db\n", true},
      {"replace", VSSFLAG_DELNOREPLACE, "db\n", true},
      {"leave", VSSFLAG_DELNO, "mine\n", false},
      {"delete", VSSFLAG_DELYES, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The "leave" row ends with a writable "mine\n", which would make the next check-out without
    // flags fail.
    Prepare(Local::Missing);
    file_->Checkout("", local_, 0);
    WriteLocal("P/f.pas", "mine\n");
    file_->UndoCheckout(local_, c.flags);
    EXPECT_EQ(file_->IsCheckedOut(), VSSFILE_NOTCHECKEDOUT);
    // Undoing must not store "mine\n", so the file stays at the version that SetUp added.
    EXPECT_EQ(file_->VersionNumber(), 1);
    if (c.content) {
      EXPECT_EQ(ReadLocal(local_), c.content);
      EXPECT_EQ(IsReadOnly(local_), c.readOnly);
    } else {
      EXPECT_FALSE(LocalExists(local_));
    }
  }
}

}  // namespace
}  // namespace sstest

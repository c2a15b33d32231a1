// Look-ups and check-out states are answered from a cache while no change was committed: every
// answer must still show what another session committed before it was asked.
#include <memory>

#include "SourceSafeFixture.h"
#include "win/Process.h"

namespace sstest {
namespace {

using sourcesafe::TCheckoutStatus;

class LookupCacheTest : public SourceSafeTest {};

TEST_F(LookupCacheTest, EveryAnswerShowsWhatAnotherSessionCommittedBefore) {
  auto admin = Login("Admin");
  auto project = MakeProject(admin, "Proj");
  AddFile(project, "Proj/a.pas", "unit A;\n");
  AddUser("Joe");
  auto reader = sourcesafe::TDatabase::Open(root_ / "db", "Admin", "");
  auto writer = sourcesafe::TDatabase::Open(root_ / "db", "Joe", "");
  const auto status = [&] { return reader->CheckoutStatus(reader->Lookup("$/Proj/a.pas").id); };

  // Each step is asked twice: once to fill the cache, once from it.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(status(), TCheckoutStatus::NotCheckedOut);
  sourcesafe::TCheckoutOptions options;
  options.getLocalCopy = false;
  writer->Checkout(writer->Lookup("$/Proj/a.pas").id, (root_ / "work" / "joe.pas").string(),
                   options);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(status(), TCheckoutStatus::OtherUser);

  writer->SetDeleted(writer->Lookup("$/Proj/a.pas").id, true);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(reader->Find("$/Proj/a.pas"));
    EXPECT_TRUE(reader->Find("$/Proj/a.pas", true));
  }
  writer->SetDeleted(writer->Lookup("$/Proj/a.pas", true).id, false);
  EXPECT_TRUE(reader->Find("$/Proj/a.pas"));

  // The reader's own change is seen by itself and by the other session.
  reader->Destroy(reader->Lookup("$/Proj/a.pas").id);
  EXPECT_FALSE(reader->Find("$/Proj/a.pas"));
  EXPECT_FALSE(writer->Find("$/Proj/a.pas"));
}

// A file's local path follows its project's working folder, set by another session of the same
// user or by the reader itself, also after the path was kept.
TEST_F(LookupCacheTest, LocalPathsFollowTheWorkingFolderWhoeverSetsIt) {
  auto admin = Login("Admin");
  auto project = MakeProject(admin, "Proj");
  AddFile(project, "Proj/a.pas", "unit A;\n");
  auto reader = sourcesafe::TDatabase::Open(root_ / "db", "Admin", "");
  auto other = sourcesafe::TDatabase::Open(root_ / "db", "Admin", "");
  const sourcesafe::TItemId projectId = reader->Lookup("$/Proj").id;
  const sourcesafe::TItemId fileId = reader->Lookup("$/Proj/a.pas").id;
  const struct {
    sourcesafe::TDatabase* setter;
    const char* folder;
    const char* local;
  } steps[] = {
      {other.get(), "C:\\One", "C:\\One\\a.pas"},
      {other.get(), "C:\\Two", "C:\\Two\\a.pas"},
      {reader.get(), "C:\\Three\\", "C:\\Three\\a.pas"},
      {other.get(), "", ""},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.folder);
    step.setter->SetWorkingFolder(projectId, step.folder);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(reader->LocalSpec(fileId), step.local);
  }
}

// A listing keeps its items for Item(): what it keeps must be what Item() reads by itself.
TEST_F(LookupCacheTest, ItemsKeptFromAListingEqualThoseReadOneByOne) {
  auto admin = Login("Admin");
  auto project = MakeProject(admin, "Proj");
  AddFile(project, "Proj/a.pas", "unit A;\n");
  AddFile(project, "Proj/b.pas", "unit B;\n");
  project->NewSubproject("Sub", "");
  auto engine = sourcesafe::TDatabase::Open(root_ / "db", "Admin", "");
  engine->SetDeleted(engine->Lookup("$/Proj/b.pas").id, true);
  const sourcesafe::TItemId projectId = engine->Lookup("$/Proj").id;
  auto lister = sourcesafe::TDatabase::Open(root_ / "db", "Admin", "");
  const auto listed = lister->Children(projectId, true);
  ASSERT_EQ(listed.size(), 3u);
  for (const auto& child : listed) {
    SCOPED_TRACE(child.spec);
    const sourcesafe::TItemInfo kept = lister->Item(child.id);
    auto fresh = sourcesafe::TDatabase::Open(root_ / "db", "Admin", "");
    const sourcesafe::TItemInfo read = fresh->Item(child.id);
    EXPECT_EQ(kept.spec, read.spec);
    EXPECT_EQ(kept.name, read.name);
    EXPECT_EQ(kept.parent, read.parent);
    EXPECT_EQ(kept.type, read.type);
    EXPECT_EQ(kept.deleted, read.deleted);
    EXPECT_EQ(kept.versionNumber, read.versionNumber);
    EXPECT_EQ(kept.physical, read.physical);
  }
}

// Another process (ssapi_worker) makes one change and exits; every look-up after it sees it, also
// one whose answer was cached just before.
TEST_F(LookupCacheTest, EveryAnswerShowsWhatAnotherProcessCommittedBefore) {
  auto admin = Login("Admin");
  auto project = MakeProject(admin, "Proj");
  AddFile(project, "Proj/a.pas", "unit A;\n");
  AddUser("Joe");
  auto reader = sourcesafe::TDatabase::Open(root_ / "db", "Admin", "");
  const sourcesafe::TItemId id = reader->Lookup("$/Proj/a.pas").id;
  const auto change = [&](const std::string& action) {
    win::TStartupInfo startup;
    startup.environment["ASAN_OPTIONS"] = "detect_leaks=0";
    auto worker =
        win::TProcess::Start(win::QuoteArgument(Win(BinDir() / "ssapi_worker.exe")) + " change " +
                                 win::QuoteArgument(ini_) + " Joe $/Proj/a.pas " + action + " " +
                                 win::QuoteArgument(LocalPath("joe.pas")),
                             startup);
    ASSERT_EQ(worker->Wait(60000), win::WAIT_OBJECT_0);
    ASSERT_EQ(worker->ExitCode(), 0u) << action;
  };
  struct TSeen {
    TCheckoutStatus status;
    bool found, deleted;
  };
  const sourcesafe::TItemId projectId = reader->Lookup("$/Proj").id;
  const auto expect = [&](const TSeen& seen) {
    for (int i = 0; i < 2; ++i) {  // once to fill the cache (also from a listing), once from it
      if (i == 0) reader->Children(projectId, true);
      EXPECT_EQ(reader->Find("$/Proj/a.pas").has_value(), seen.found);
      EXPECT_EQ(reader->Item(id).deleted, seen.deleted);
      EXPECT_EQ(reader->CheckoutStatus(id), seen.status);
    }
  };
  expect({TCheckoutStatus::NotCheckedOut, true, false});
  const struct {
    const char* action;
    TSeen seen;
  } steps[] = {
      {"checkout", {TCheckoutStatus::OtherUser, true, false}},
      {"undocheckout", {TCheckoutStatus::NotCheckedOut, true, false}},
      {"delete", {TCheckoutStatus::NotCheckedOut, false, true}},
      {"recover", {TCheckoutStatus::NotCheckedOut, true, false}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.action);
    change(step.action);
    expect(step.seen);
  }
  change("destroy");
  EXPECT_FALSE(reader->Find("$/Proj/a.pas"));
  EXPECT_THROW(reader->Item(id), sourcesafe::ESourceSafeError);
}

// Opening a second session in a process that already has one must leave the first one's locks
// alone: otherwise another process that ends takes itself for the database's last user, removes
// the write-ahead log, and what the first session writes afterwards never reaches anyone else.
TEST_F(LookupCacheTest, ASecondSessionInOneProcessKeepsTheFirstOnesChangesVisible) {
  auto admin = Login("Admin");
  auto project = MakeProject(admin, "Proj");
  AddFile(project, "Proj/a.pas", "unit A;\n");
  AddUser("Joe");
  auto second = sourcesafe::TDatabase::Open(root_ / "db", "Admin", "");
  const auto checkOutAsJoe = [&](const std::string& spec) {
    win::TStartupInfo startup;
    startup.environment["ASAN_OPTIONS"] = "detect_leaks=0";
    auto worker = win::TProcess::Start(win::QuoteArgument(Win(BinDir() / "ssapi_worker.exe")) +
                                           " change " + win::QuoteArgument(ini_) + " Joe " + spec +
                                           " checkout " + win::QuoteArgument(LocalPath("joe.pas")),
                                       startup);
    EXPECT_EQ(worker->Wait(60000), win::WAIT_OBJECT_0);
    return worker->ExitCode();
  };
  ASSERT_EQ(checkOutAsJoe("$/Proj/a.pas"), 0u);
  AddFile(project, "Proj/b.pas", "unit B;\n");
  EXPECT_EQ(checkOutAsJoe("$/Proj/b.pas"), 0u);
}

}  // namespace
}  // namespace sstest

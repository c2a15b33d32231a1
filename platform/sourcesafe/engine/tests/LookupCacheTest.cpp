// Look-ups and check-out states are answered from a cache while no change was committed: every
// answer must still show what another session committed before it was asked.
#include "SourceSafeFixture.h"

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

}  // namespace
}  // namespace sstest

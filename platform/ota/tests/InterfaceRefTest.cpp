// Reference counting of tool-interface objects and the holder that releases them.

#include <gtest/gtest.h>

#include "ota/VcsIntf.h"

namespace {

// Counts destructor runs in an int owned by the test, so a deletion stays visible after the
// object's memory is gone. One test calls AddRef and Release by hand, one leaves them to TIRef,
// and one reads the version through a holder. The int must outlive the client, whose destructor
// writes to it.
class TCountedClient : public ota::TIVCSClient {
 public:
  explicit TCountedClient(int* destroyed) : destroyed_(destroyed) {}
  ~TCountedClient() override { ++*destroyed_; }
  std::string GetIDString() override { return "Test.Client"; }
  void ExecuteVerb(int) override {}
  std::string GetMenuName() override { return {}; }
  std::string GetVerb(int) override { return {}; }
  int GetVerbCount() override { return 0; }
  uint16_t GetVerbState(int) override { return 0; }
  void ProjectChange() override {}

 private:
  int* destroyed_;
};

TEST(InterfaceRef, LastReleaseFreesTheObject) {
  int destroyed = 0;
  auto* client = new TCountedClient(&destroyed);
  EXPECT_EQ(client->AddRef(), 2);
  EXPECT_EQ(client->Release(), 1);
  EXPECT_EQ(destroyed, 0);
  // Drops the reference the object was created with; client dangles from here on.
  EXPECT_EQ(client->Release(), 0);
  EXPECT_EQ(destroyed, 1);
}

TEST(InterfaceRef, HolderAdoptsSharesAndReleases) {
  int destroyed = 0;
  auto* raw = new TCountedClient(&destroyed);
  {
    ota::TIRef<ota::TIVCSClient> adopted(raw);
    {
      auto shared = ota::TIRef<ota::TIVCSClient>::Share(raw);
      ota::TIRef<ota::TIVCSClient> copy = shared;
      // Moving adds no reference: the count goes 1 (adopted), 2 (shared), 3 (copy) and stays 3.
      ota::TIRef<ota::TIVCSClient> moved = std::move(copy);
      EXPECT_FALSE(copy);
      EXPECT_EQ(moved->GetIDString(), "Test.Client");
    }
    EXPECT_EQ(destroyed, 0);
    // The count stays 1 with no holder left to release it.
    ota::TIVCSClient* detached = adopted.Detach();
    EXPECT_EQ(detached, raw);
    EXPECT_FALSE(adopted);
    // Adopts that reference again; Share would make the count 2 and leave the object alive after
    // the block.
    adopted = ota::TIRef<ota::TIVCSClient>(detached);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(InterfaceRef, ReportsTheToolInterfaceVersion) {
  int destroyed = 0;
  ota::TIRef<ota::TIVCSClient> client(new TCountedClient(&destroyed));
  EXPECT_EQ(client->GetVersion(), ota::ToolInterfaceVersion);
}

}  // namespace

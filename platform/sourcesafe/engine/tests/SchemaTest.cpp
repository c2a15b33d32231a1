// Data files of the first layout, whose names compared with SQLite's ASCII-only NOCASE, are
// brought to the folded names on their first opening, or refused with the reason and unchanged.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>

#include "sourcesafe/Engine.h"

namespace sstest {
namespace {

namespace fs = std::filesystem;

class SchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qrv-schema-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    sourcesafe::TCreateOptions options;
    options.pwhashOpsLimit = 1;
    options.pwhashMemLimit = 8192;
    sourcesafe::TDatabase::Create(root_, options);
    auto db = Open();
    db->NewProject(db->Root().id, "Äb", "");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  std::unique_ptr<sourcesafe::TDatabase> Open() {
    return sourcesafe::TDatabase::Open(root_, sourcesafe::kAdminUser, "");
  }

  // Runs SQL on the data file directly and gives back the first column of the last row.
  std::string Sql(const char* sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open((root_ / "ssdata.db").c_str(), &db), SQLITE_OK);
    std::string last;
    char* error = nullptr;
    auto keep = [](void* out, int, char** values, char**) {
      *static_cast<std::string*>(out) = values[0] ? values[0] : "";
      return 0;
    };
    EXPECT_EQ(sqlite3_exec(db, sql, keep, &last, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    return last;
  }

  // The layout of version 1, as it was written then (without a stored dummy hash).
  void MakeVersion1() {
    Sql("DROP INDEX entries_name; ALTER TABLE entries DROP COLUMN fold; "
        "CREATE UNIQUE INDEX entries_name ON entries(parent, name COLLATE NOCASE); "
        "UPDATE meta SET value = '1' WHERE key = 'schema'; "
        "DELETE FROM meta WHERE key = 'dummy_hash'");
  }

  fs::path root_;
};

TEST_F(SchemaTest, Version1IsUpgradedToFoldedNames) {
  MakeVersion1();
  auto db = Open();
  EXPECT_EQ(Sql("SELECT value FROM meta WHERE key = 'schema'"), "2");
  EXPECT_EQ(db->Lookup("$/äB").spec, "$/Äb");
  try {
    db->NewProject(db->Root().id, "äb", "");
    ADD_FAILURE() << "a second \"äb\" was made";
  } catch (const sourcesafe::ESourceSafeError& e) {
    EXPECT_EQ(e.Code(), sourcesafe::kItemExists);
  }
  EXPECT_TRUE(sourcesafe::TDatabase::Analyze(root_, false).Sound());

  // The upgraded file gets its dummy hash at the first unknown login, as other older files do.
  try {
    sourcesafe::TDatabase::Open(root_, "Nobody", "guess");
    ADD_FAILURE() << "an unknown user logged in";
  } catch (const sourcesafe::ESourceSafeError& e) {
    EXPECT_EQ(e.Code(), sourcesafe::kLoginFailed);
  }
  EXPECT_EQ(Sql("SELECT value FROM meta WHERE key = 'dummy_hash'").rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(Sql("SELECT value FROM meta WHERE key = 'schema'"), "2");
}

TEST_F(SchemaTest, Version1WithNamesThatFoldAlikeIsRefusedAndKept) {
  MakeVersion1();
  // NOCASE let these two in.
  Sql("INSERT INTO physical(type) VALUES(0); "
      "INSERT INTO entries(parent, name, physical) VALUES(1, 'äb', last_insert_rowid())");
  try {
    Open();
    ADD_FAILURE() << "opened";
  } catch (const sourcesafe::ESourceSafeError& e) {
    EXPECT_NE(e.Message().find("differ only in the case"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(Sql("SELECT value FROM meta WHERE key = 'schema'"), "1");
  EXPECT_EQ(Sql("SELECT COUNT(*) FROM entries"), "3");
}

}  // namespace
}  // namespace sstest

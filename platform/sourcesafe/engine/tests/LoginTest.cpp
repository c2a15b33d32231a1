// Opening a database: users, passwords and the errors the login dialog shows.
#include <sqlite3.h>

#include "Passwords.h"
#include "SourceSafeFixture.h"

namespace sstest {
namespace {

using namespace ssapi;

TEST_F(SourceSafeTest, OpenLogsInAndReportsTheSession) {
  AddUser("Bob", "secret");
  auto database = ssapi::CreateVSSDatabase();
  database->Open(ini_, "bob", "secret");
  EXPECT_EQ(database->UserName(), "Bob");  // as the database spells it
  EXPECT_EQ(database->SrcSafeIni(), ini_);
  EXPECT_EQ(database->CurrentProject(), "$/");
  database->VSSItem("$/", false)->NewSubproject("Proj", "");
  database->SetCurrentProject("$/proj");
  EXPECT_EQ(database->CurrentProject(), "$/Proj");
  // Paths without "$/" are relative to the current project.
  EXPECT_EQ(database->VSSItem("", false)->Spec(), "$/Proj");
  // The folder of srcsafe.ini opens the same database.
  auto byFolder = ssapi::CreateVSSDatabase();
  byFolder->Open(Win(root_ / "db"), "Admin", "");
  EXPECT_EQ(byFolder->SrcSafeIni(), ini_);
}

TEST_F(SourceSafeTest, WrongUserOrPasswordGiveTheSameMessage) {
  AddUser("Bob", "secret");
  auto wrongPassword = OleErrorOf([&] { Login("Bob", "guess"); });
  auto unknownUser = OleErrorOf([&] { Login("Nobody", "secret"); });
  EXPECT_EQ(wrongPassword.Message(), "Invalid SourceSafe user name or password");
  EXPECT_EQ(unknownUser.Message(), wrongPassword.Message());
  EXPECT_EQ(wrongPassword.ErrorCode(), sourcesafe::kLoginFailed);
  EXPECT_NE(wrongPassword.HelpContext(), 0u);
  EXPECT_EQ(wrongPassword.Source(), "SourceSafe");
}

TEST_F(SourceSafeTest, APasswordLongerThanTheLimitRaisesOverflow) {
  // The limit is srcsafe.ini's Password_Max_Length (15 by default).
  auto error = OleErrorOf([&] { Login("Admin", std::string(16, 'x')); });
  EXPECT_EQ(error.ErrorCode(), 0x8002000Au);
  auto atLimit = OleErrorOf([&] { Login("Admin", std::string(15, 'x')); });
  EXPECT_EQ(atLimit.ErrorCode(), sourcesafe::kLoginFailed);
  // Setting a password over the limit is refused the same way.
  auto admin = Login("Admin").As<IVSSDatabase2>();
  EXPECT_EQ(OleErrorOf([&] { admin->AddUser("Long", std::string(16, 'y')); }).ErrorCode(),
            0x8002000Au);
}

TEST_F(SourceSafeTest, AMissingDatabaseAndAnUnopenedObjectRaiseSourceSafeErrors) {
  std::string missing = Win(root_ / "nowhere" / "srcsafe.ini");
  auto error = OleErrorOf([&] { ssapi::CreateVSSDatabase()->Open(missing, "Admin", ""); });
  EXPECT_EQ(error.Message(), "The SourceSafe database " + missing + " does not exist");
  EXPECT_NE(error.HelpContext(), 0u);
  auto unopened = ssapi::CreateVSSDatabase();
  EXPECT_NE(OleErrorOf([&] { unopened->VSSItem("$/", false); }).HelpContext(), 0u);
  // Only the Admin user manages users.
  AddUser("Bob");
  auto bob = Login("Bob").As<IVSSDatabase2>();
  EXPECT_EQ(OleErrorOf([&] { bob->AddUser("Eve", ""); }).ErrorCode(), sourcesafe::kAccessDenied);
}

// The time of a failed login must not tell whether the user exists: an unknown user costs one
// password hash run, as a wrong password does, in a fresh process as in a later login.
TEST_F(SourceSafeTest, AnUnknownUserCostsOneHashRunAsAWrongPasswordDoes) {
  AddUser("Bob", "secret");
  const fs::path folder = root_ / "db";
  auto runsOfLogin = [&](const std::string& user, const std::string& password) {
    const std::uint64_t before = sourcesafe::PasswordHashRuns();
    try {
      sourcesafe::TDatabase::Open(folder, user, password);
    } catch (const sourcesafe::ESourceSafeError& e) {
      EXPECT_EQ(e.Code(), sourcesafe::kLoginFailed);
    }
    return sourcesafe::PasswordHashRuns() - before;
  };
  EXPECT_EQ(runsOfLogin("Nobody", "secret"), 1u);
  EXPECT_EQ(runsOfLogin("Bob", "guess"), 1u);
  EXPECT_EQ(runsOfLogin("Bob", "secret"), 1u);
  EXPECT_EQ(runsOfLogin("Nobody", "guess"), 1u);

  // A database made before the dummy hash was kept gets one at its first unknown login.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "ssdata.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db, "DELETE FROM meta WHERE key = 'dummy_hash'", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  runsOfLogin("Nobody", "secret");
  EXPECT_EQ(runsOfLogin("Nobody", "secret"), 1u);
}

class DefaultHashTest : public SourceSafeTest {
  sourcesafe::TCreateOptions CreateOptions() override { return {}; }
};

TEST_F(DefaultHashTest, PasswordsAreStoredAsArgon2idHashesWithInteractiveLimits) {
  AddUser("Bob", "open sesame");
  Login("Bob", "open sesame");
  sqlite3* db = nullptr;
  ASSERT_EQ(
      sqlite3_open_v2((root_ / "db" / "ssdata.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
      SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT hash FROM users ORDER BY name", -1, &stmt, nullptr);
  int rows = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::string hash = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    EXPECT_EQ(hash.rfind("$argon2id$v=19$m=65536,t=2,", 0), 0u) << hash;
    EXPECT_EQ(hash.find("open sesame"), std::string::npos);
    ++rows;
  }
  EXPECT_EQ(rows, 2);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

}  // namespace
}  // namespace sstest

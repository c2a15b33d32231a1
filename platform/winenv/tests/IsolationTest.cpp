// Two environments side by side in one process: each sees only its own registry, files and
// SourceSafe installation, whichever was laid out first.
#include <gtest/gtest.h>

#include "ssapi/Activation.h"
#include "ssapi/OleErrors.h"
#include "win/Files.h"
#include "win/Registry.h"
#include "winenv/Locations.h"
#include "winenv/testing/TestEnvironment.h"

namespace winenv {
namespace {

constexpr const char* kTestKey = "Software\\Quorvane Tests";

// Reads from whichever environment is active, under the registry object's default root. A missing
// key and a missing value both give the same marker.
std::string UserValue(const std::string& name) {
  win::TRegistry registry(win::KEY_READ);
  if (!registry.OpenKeyReadOnly(kTestKey)) return "<none>";
  return registry.ValueExists(name) ? registry.ReadString(name) : "<none>";
}

void WriteUserValue(const std::string& name, const std::string& value) {
  win::TRegistry registry;
  // Creates the key if needed. A failed ASSERT leaves only this helper, not the calling test, and
  // it requires the helper to return void.
  ASSERT_TRUE(registry.OpenKey(kTestKey, true));
  registry.WriteString(name, value);
}

// Through the active environment's registration, as the add-in does.
ssapi::ComPtr<ssapi::IVSSDatabase> Login(const TestEnvironment& env, const std::string& user,
                                         const std::string& password) {
  // The server is looked up in the active environment's registry while the ini path comes from
  // env, so activate env before calling this.
  ssapi::ComPtr<ssapi::IVSSDatabase> database = ssapi::CreateVSSDatabase();
  database->Open(env.CurrentDatabaseIni(), user, password);
  return database;
}

// Fills the first environment, checks that the second shows none of it, then goes back to the
// first to see that the second's writes changed nothing there.
TEST(WinEnvIsolation, TwoEnvironmentsSideBySideSeeOnlyTheirOwnRegistryFilesAndDatabases) {
  TestEnvironment first(TestEnvironment::OptionsWithoutHost());
  TestEnvironment second(TestEnvironment::OptionsWithoutHost());
  ASSERT_NE(first.Prefix(), second.Prefix());
  // Making an environment activates it, so the one made last is in use.
  EXPECT_TRUE(second.IsActive());

  first.Activate();
  WriteUserValue("Owner", "first");
  ASSERT_TRUE(win::ForceDirectories("C:\\Work"));
  ASSERT_TRUE(win::WriteFileText("C:\\Work\\first.txt", "first"));
  {
    // The block releases the administrator's connection before the new user logs in.
    auto admin = Login(first, "Admin", first.Password(kCommonDatabaseName, "Admin"));
    // AddUser belongs to the extended interface, so the database object is asked for that one
    // first.
    admin.As<ssapi::IVSSDatabase2>()->AddUser("OnlyInFirst", "secret");
  }
  EXPECT_NO_THROW(Login(first, "OnlyInFirst", "secret"));

  second.Activate();
  EXPECT_EQ(UserValue("Owner"), "<none>");
  EXPECT_FALSE(win::FileExists("C:\\Work\\first.txt"));
  // Uses the same key and value name as in the first environment, so a shared registry would show
  // up as an overwritten Owner further down.
  WriteUserValue("Owner", "second");
  // The second environment loads its own SSAPI.DLL, which opens its own database.
  EXPECT_THROW(Login(second, "OnlyInFirst", "secret"), ssapi::EOleException);
  EXPECT_NO_THROW(
      Login(second, second.User(), second.Password(kCommonDatabaseName, second.User())));
  // Each environment's passwords are its own.
  EXPECT_NE(first.Password(kCommonDatabaseName, "Admin"),
            second.Password(kCommonDatabaseName, "Admin"));

  first.Activate();
  EXPECT_EQ(UserValue("Owner"), "first");
  EXPECT_EQ(win::ReadFileText("C:\\Work\\first.txt"), "first");
  EXPECT_NO_THROW(Login(first, "OnlyInFirst", "secret"));

  // Files of either are reachable by Windows path whichever is active.
  EXPECT_EQ(first.ReadFile("C:\\Work\\first.txt"), "first");
  // The first environment is active here, so this passes only if ReadFile goes by its own prefix
  // and not by the process's.
  EXPECT_FALSE(second.ReadFile("C:\\Work\\first.txt").has_value());
}

// Leaving the inner block runs the destructor, and the checks after it compare the process with
// the state noted before it.
TEST(WinEnvIsolation, HelperPointsTheProcessBackAndRemovesItsFolder) {
  const std::string before = win::GetCurrentDir();
  const char* prefixBefore = std::getenv("QRV_PREFIX");
  // Copied at once, because the environment changes while the helper is alive and the pointer may
  // not survive that.
  const std::string savedPrefix = prefixBefore ? prefixBefore : "";
  std::filesystem::path prefix;
  {
    TLayoutOptions options = TestEnvironment::OptionsWithoutHost();
    // Only the Windows part is needed, which keeps the layout small and free of the SourceSafe
    // programs.
    options.sourceSafe = options.registerServer = options.database = false;
    TestEnvironment env(options);
    prefix = env.Prefix();
    EXPECT_TRUE(std::filesystem::is_directory(prefix / "drive_c" / "WINDOWS"));
    EXPECT_EQ(win::GetCurrentDir(), "C:\\");
    ASSERT_TRUE(win::WriteFileText("C:\\Work.txt", "x"));
    // A read-only file makes removal harder on purpose: the helper has to give the permissions
    // back before it deletes.
    ASSERT_TRUE(win::FileSetReadOnly("C:\\Work.txt", true));
  }
  EXPECT_FALSE(std::filesystem::exists(prefix));
  const char* prefixAfter = std::getenv("QRV_PREFIX");
  EXPECT_EQ(prefixAfter ? prefixAfter : "", savedPrefix);
  EXPECT_EQ(win::GetCurrentDir(), before);
}

}  // namespace
}  // namespace winenv

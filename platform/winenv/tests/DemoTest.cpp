// The demo environment: its database holds the users, projects, versions, label, shared unit and
// colleague's check-out the demo shows, and the demo user's working folder holds the fetched
// sample project tied to its SourceSafe project.
#include <gtest/gtest.h>

#include <algorithm>

#include "hostide/FormFile.h"
#include "hostide/ProjectSource.h"
#include "rtl/IniFile.h"
#include "rtl/Strings.h"
#include "sourcesafe/Engine.h"
#include "win/Drives.h"
#include "win/Files.h"
#include "win/Registry.h"
#include "winenv/EnvironmentFiles.h"
#include "winenv/Locations.h"
#include "winenv/testing/TestEnvironment.h"

namespace winenv {
namespace {

using sourcesafe::TDatabase;

// Lays out a new demo environment for each test, so a test may change the database without
// affecting the next one. The tests read the result through the database engine, the registry and
// the files.
class WinEnvDemo : public ::testing::Test {
 protected:
  static TLayoutOptions DemoOptions() {
    TLayoutOptions options = TestEnvironment::DefaultOptions();
    // Nothing checked here needs an IDE, so the layout does not depend on one being built.
    options.host.clear();
    options.demo = true;
    // The name shows up again below as an account, as the author of versions and as the user whose
    // working folder is checked.
    options.user = "Dana";
    return options;
  }

  // Opens the demo database with the engine directly, without the registered server. The path is
  // translated under the active prefix, which is env_'s. The password comes from the layout's
  // report, so a user without an account fails with EWinEnvError before the engine is asked.
  std::unique_ptr<TDatabase> Open(const std::string& user) {
    sourcesafe::TSessionOptions session;
    // The engine works on host files while local paths in the database are Windows paths, so the
    // session is given the translation.
    session.toHostPath = [](const std::string& local, bool* missing) {
      return win::HostPathOf(local, missing);
    };
    return TDatabase::Open(win::ToHostPath(JoinPath(kDemoDatabaseFolder, kSrcSafeIniName)), user,
                           env_.Password(kDemoDatabaseName, user), session);
  }

  // A member is built before the test body runs and destroyed after it, so the prefix is in place
  // for every call in a test.
  TestEnvironment env_{DemoOptions()};
};

TEST_F(WinEnvDemo, DatabaseHoldsTheUsersVersionsLabelShareAndColleaguesCheckout) {
  auto db = Open("Dana");
  std::vector<std::string> users = db->Users();
  // Sorted so that the check does not depend on the order in which the engine lists users.
  std::sort(users.begin(), users.end());
  EXPECT_EQ(users, (std::vector<std::string>{"Admin", "Dana", "Marek", "Priya"}));
  // Every account of the report logs in with its password.
  for (const char* user : {"Admin", "Priya", "Marek"}) EXPECT_NO_THROW(Open(user)) << user;

  std::vector<std::string> files;
  // This list is not sorted, so the check also pins that children come back in name order.
  for (const auto& item : db->Children(db->Lookup(kDemoProject).id)) files.push_back(item.name);
  EXPECT_EQ(files, (std::vector<std::string>{"About.dfm", "About.pas", "Customers.dfm",
                                             "Customers.pas", "Main.dfm", "Main.pas", "Sample.dpr",
                                             "Sample.res", "Utils.pas"}));
  // The resource file must be stored as binary and a text form as text.
  EXPECT_TRUE(db->Lookup("$/Sample/Sample.res").binary);
  EXPECT_FALSE(db->Lookup("$/Sample/Main.dfm").binary);

  // Versions by three users, with their comments.
  struct Expected {
    const char* spec;
    int version;
    const char* user;
    const char* comment;
  };
  // Each row names the latest version expected of a file. Files changed after the first check-in
  // stand at version 2, each by its own user; About.pas is still at 1, because its check-out has
  // not been checked in.
  for (const Expected& e : {
           Expected{"$/Sample/Main.pas", 2, "Dana",
                    "Main form: a button that opens the customer list"},
           Expected{"$/Sample/Main.dfm", 2, "Dana",
                    "Main form: a button that opens the customer list"},
           Expected{"$/Sample/Customers.pas", 2, "Priya", "Customer list: search by name"},
           Expected{"$/Sample/Utils.pas", 2, "Marek",
                    "FormatDate gives ISO dates, which the reports sort by"},
           Expected{"$/Sample/About.pas", 1, "Priya", "First version of the sample address book"},
       }) {
    const sourcesafe::TItemInfo item = db->Lookup(e.spec);
    EXPECT_EQ(item.versionNumber, e.version) << e.spec;
    // Lookup gives the latest version number, and that number then fetches the version's user and
    // comment.
    const sourcesafe::TVersionInfo latest = db->Version(item.id, item.versionNumber);
    EXPECT_EQ(latest.user, e.user) << e.spec;
    EXPECT_EQ(latest.comment, e.comment) << e.spec;
  }

  // The label on the project, and the shared unit changed after it in both projects.
  EXPECT_GT(db->VersionOfLabel(db->Lookup(kDemoProject).id, "Release 1.0"), 0);
  const auto projectHistory = db->Versions(db->Lookup(kDemoProject).id, false);
  // All three fields are tested on one entry, so a label, a comment and a user spread over
  // different versions would not pass.
  EXPECT_TRUE(std::any_of(projectHistory.begin(), projectHistory.end(), [](const auto& v) {
    return v.label == "Release 1.0" && v.labelComment == "First build for the test team" &&
           v.user == "Priya";
  }));
  const auto links = db->Links(db->Lookup("$/Sample/Utils.pas").id);
  // One link for $/Sample and one for $/Reports.
  ASSERT_EQ(links.size(), 2u);
  // The file was changed once and stands at version 2 when reached through the other project as
  // well: a share is one file with two places, not a copy.
  EXPECT_EQ(db->Lookup("$/Reports/Utils.pas").versionNumber, 2);
  EXPECT_EQ(db->Content(db->Lookup("$/Reports/Utils.pas").id),
            db->Content(db->Lookup("$/Sample/Utils.pas").id));

  // About.pas is checked out by a colleague on another machine.
  const auto about = db->Lookup("$/Sample/About.pas").id;
  // The status is relative to the user who opened the database. Dana asks and Marek holds the
  // file, so the answer is OtherUser.
  EXPECT_EQ(db->CheckoutStatus(about), sourcesafe::TCheckoutStatus::OtherUser);
  const auto checkouts = db->Checkouts(about);
  // Stops the test here on a wrong count, since the next checks index the first entry.
  ASSERT_EQ(checkouts.size(), 1u);
  EXPECT_EQ(checkouts[0].user, "Marek");
  EXPECT_EQ(checkouts[0].machine, "MAREK-PC");
  EXPECT_EQ(checkouts[0].comment, "Version text for release 1.1");
  for (const char* spec : {"$/Sample/Main.pas", "$/Sample/Customers.pas", "$/Sample/Utils.pas"})
    EXPECT_EQ(db->CheckoutStatus(db->Lookup(spec).id), sourcesafe::TCheckoutStatus::NotCheckedOut)
        << spec;
}

TEST_F(WinEnvDemo, WorkingFolderHoldsTheFetchedProjectTiedToSourceSafe) {
  auto db = Open("Dana");
  const auto project = db->Lookup(kDemoProject);
  EXPECT_EQ(db->WorkingFolder(project.id), kDemoWorkFolder);
  for (const auto& item : db->Children(project.id)) {
    const std::string local = JoinPath(kDemoWorkFolder, item.name);
    // The file's text is an optional, so a file that is missing compares unequal and fails the
    // check without ending the test.
    EXPECT_EQ(win::ReadFileText(local), db->Content(item.id)) << local;
    // SourceSafe marks a fetched file read-only until it is checked out, and Dana has nothing
    // checked out.
    EXPECT_TRUE(win::FileIsReadOnly(local)) << local;
  }

  // The project file names its units with their forms; every unit and form file is there, the
  // About box's form in the binary form and the others as text.
  const std::string dpr = *win::ReadFileText(kDemoProjectFile);
  const auto units =
      hostide::ParseProjectUnits(dpr, hostide::TProjectSyntax::Delphi, kDemoProjectFile);
  // Main, Customers, About and Utils.
  ASSERT_EQ(units.size(), 4u);
  int forms = 0;
  for (const hostide::TProjectUnit& unit : units) {
    EXPECT_TRUE(win::FileExists(unit.FileName)) << unit.FileName;
    // Utils has no form, so it is skipped here; that leaves the three forms counted below.
    if (unit.FormName.empty()) continue;
    ++forms;
    const std::string formFile = unit.FormFile(".dfm");
    bool binary = false;
    // Reads either form format and reports through binary which one it met.
    auto form = hostide::TFormObject::ReadFile(*win::ReadFileText(formFile), &binary);
    EXPECT_EQ(form->Name, unit.FormName) << formFile;
    // Compares two truths, so it fails both when the About box is text and when another form is
    // binary.
    EXPECT_EQ(binary, unit.FormName == "AboutBox") << formFile;
  }
  EXPECT_EQ(forms, 3);

  // The tie is an ini file in the working folder with a section per project file: SCPATH holds the
  // SourceSafe project and SCDB the database's ini file. Both are needed to find the project
  // again.
  rtl::TIniFile tie(win::ToHostPath(JoinPath(kDemoWorkFolder, "vss.qrv")));
  EXPECT_EQ(tie.ReadString("Sample.dpr", "SCPATH", ""), kDemoProject);
  EXPECT_EQ(tie.ReadString("Sample.dpr", "SCDB", ""),
            JoinPath(kDemoDatabaseFolder, kSrcSafeIniName));

  // The demo's database is SourceSafe's current one; the default database stays listed.
  win::TRegistry registry(win::KEY_READ);
  registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKeyReadOnly(kSourceSafeKey));
  // Two values name the current database, and both must point to the demo's, or programs reading
  // different ones would open different databases.
  EXPECT_EQ(registry.ReadString("API Current Database"), kDemoDatabaseFolder);
  EXPECT_EQ(registry.ReadString("Current Database"), kDemoDatabaseFolder);
  // A key is already open, and the leading backslash makes the path start at the root key again
  // instead of below the open one.
  ASSERT_TRUE(registry.OpenKeyReadOnly("\\" + std::string(kDatabasesKey)));
  EXPECT_EQ(registry.ReadString(kDemoDatabaseName), kDemoDatabaseFolder);
  EXPECT_EQ(registry.ReadString(kCommonDatabaseName), kCommonDatabaseFolder);
}

TEST_F(WinEnvDemo, ReadMeListsTheAccountsWithTheirPasswords) {
  // Parses the accounts back out of the written file, so the check covers both the file's content
  // and its format.
  const std::vector<TAccount> accounts = ReadAccounts(env_.Prefix());
  // The loop indexes the report with the same counter, so the counts must agree before it starts.
  ASSERT_EQ(accounts.size(), env_.Report().accounts.size());
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    EXPECT_EQ(accounts[i].database, env_.Report().accounts[i].database);
    EXPECT_EQ(accounts[i].user, env_.Report().accounts[i].user);
    EXPECT_EQ(accounts[i].password, env_.Report().accounts[i].password);
  }
  const auto perms = std::filesystem::status(env_.Prefix() / kReadMeFile).permissions();
  // Masks out the owner's bits: 0600 leaves nothing and passes, while 0640 leaves the group's read
  // bit and fails, as the file holds passwords.
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

}  // namespace
}  // namespace winenv

// Secrets stay with the team: the database's files are for the owner and the group that shares
// it whatever the umask, and passwords need not stand on the command line, where every user of
// the machine could read them in the process list.

#include <sys/stat.h>

#include "SsExeFixture.h"

namespace sstest {
namespace {

using SsSecretsTest = SsExeTest;

unsigned ModeOf(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
  return info.st_mode & 0777;
}

TEST_F(SsSecretsTest, DatabaseFilesAreForOwnerAndGroupOnly) {
  const mode_t saved = ::umask(0);
  CreateDatabase();
  const TRun create = SS({"Create", "$/App"});
  const TRun cp = SS({"CP", "$/App"});
  ::umask(saved);
  ASSERT_EQ(create.exitCode, 0) << create.err;
  ASSERT_EQ(cp.exitCode, 0) << cp.err;
  EXPECT_EQ(ModeOf(Host("C:\\VSS\\ssdata.db")), 0660u);
  EXPECT_EQ(ModeOf(Host("C:\\VSS\\srcsafe.ini")), 0640u);
  EXPECT_EQ(ModeOf(Host("C:\\VSS\\users\\admin\\ss.ini")), 0640u);
}

TEST_F(SsSecretsTest, PasswordsComeFromStandardInputWhenNotGiven) {
  CreateDatabase();
  auto as = [](const std::string& user, const std::string& password) {
    return std::map<std::string, std::optional<std::string>>{{"SSUSER", user}, {"SSPWD", password}};
  };
  EXPECT_EQ(SS({"AddUser", "Bob"}, {}, "bobpw\n").exitCode, 0);
  EXPECT_EQ(SS({"Whoami"}, as("Bob", "bobpw")).out, "Bob\n");
  // Bob's own password, a line ended the Windows way.
  EXPECT_EQ(SS({"Password"}, as("Bob", "bobpw"), "second\r\n").exitCode, 0);
  EXPECT_EQ(SS({"Whoami"}, as("Bob", "second")).out, "Bob\n");
  // Admin sets it; "-" stands for the password to read.
  EXPECT_EQ(SS({"Password", "Bob", "-"}, {}, "third\n").exitCode, 0);
  EXPECT_EQ(SS({"Whoami"}, as("Bob", "third")).out, "Bob\n");
  EXPECT_EQ(SS({"Whoami"}, as("Bob", "second")).exitCode, 50);

  // Nothing to read: refused, and no user without a password is made.
  const TRun none = SS({"AddUser", "Eve"});
  EXPECT_EQ(none.exitCode, 100);
  EXPECT_NE(none.err.find("No password"), std::string::npos) << none.err;
  EXPECT_EQ(SS({"Users"}).out, "Admin\nBob\n");
}

}  // namespace
}  // namespace sstest

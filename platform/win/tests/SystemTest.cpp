/*
 * Checks environment variables, user and computer names, system folders and memory figures as the
 * Windows-style calls report them. Variables outlast a single test, so a test that changes one
 * first holds a SavedVariable, whose destructor puts the old value back even when a failed ASSERT
 * returns early.
 */
#include "win/System.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include "win/EnvironmentVariables.h"

namespace win {
namespace {

using ::testing::MatchesRegex;

// Restores one environment variable at the end of a test.
class SavedVariable {
 public:
  explicit SavedVariable(std::string name)
      : name_(std::move(name)), value_(GetEnvironmentVariable(name_)) {}
  // A variable that was unset at construction holds nullopt here, which removes it again instead
  // of leaving it set but empty.
  ~SavedVariable() { SetEnvironmentVariable(name_, value_); }

 private:
  // Must stay declared before value_: members are initialized in this order, and value_ is looked
  // up through name_ after the parameter has been moved from.
  std::string name_;
  std::optional<std::string> value_;
};

TEST(EnvironmentVariablesTest, NamesCompareWithoutCaseAndKeepTheirCase) {
  SavedVariable saved("QrvMixedCase");
  ASSERT_TRUE(SetEnvironmentVariable("QrvMixedCase", "one"));
  EXPECT_EQ(GetEnvironmentVariable("QRVMIXEDCASE"), "one");
  ASSERT_TRUE(SetEnvironmentVariable("qrvmixedcase", "two"));
  // Writing through another spelling must replace the value under the first spelling, not add a
  // second entry.
  EXPECT_EQ(GetEnvironmentStrings().count("QrvMixedCase"), 1u);
  EXPECT_EQ(GetEnvironmentStrings().count("qrvmixedcase"), 0u);
  EXPECT_EQ(GetEnvironmentVariable("QrvMixedCase"), "two");
  ASSERT_TRUE(SetEnvironmentVariable("QRVMixedCASE", std::nullopt));
  EXPECT_EQ(GetEnvironmentVariable("QrvMixedCase"), std::nullopt);
  EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
  EXPECT_FALSE(SetEnvironmentVariable("A=B", "x"));
  EXPECT_FALSE(SetEnvironmentVariable("", "x"));
  ASSERT_TRUE(SetEnvironmentVariable("QrvMixedCase", ""));  // set, but empty
  EXPECT_EQ(GetEnvironmentVariable("QrvMixedCase"), "");
}

TEST(SystemTest, UserAndComputerNames) {
  SavedVariable user("QRV_USERNAME");
  SavedVariable computer("QRV_COMPUTERNAME");
  SetEnvironmentVariable("QRV_USERNAME", "Admin");
  SetEnvironmentVariable("QRV_COMPUTERNAME", "Build-pc");
  EXPECT_EQ(GetUserName(), "Admin");
  EXPECT_EQ(GetComputerName(), "BUILD-PC");
  SetEnvironmentVariable("QRV_USERNAME", std::nullopt);
  SetEnvironmentVariable("QRV_COMPUTERNAME", std::nullopt);
  EXPECT_FALSE(GetUserName().empty());
  // Zero-filled, and filled to one byte less than its size, so even a cut-off host name ends in a
  // null.
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  // Keeps the part before the first dot, or the whole name without one, then at most 15
  // characters: "build-server-north.lan" gives "build-server-no", upper-cased below.
  std::string expected = std::string(host).substr(0, std::string(host).find('.')).substr(0, 15);
  for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(GetComputerName(), expected);
  EXPECT_EQ(GetWindowsDirectory(), "C:\\WINDOWS");
  EXPECT_EQ(GetSystemDirectory(), "C:\\WINDOWS\\SYSTEM32");
}

TEST(SystemTest, MemoryStatus) {
  const TMemoryStatus status = GlobalMemoryStatus();
  EXPECT_GT(status.totalPhys, 0u);
  EXPECT_LE(status.availPhys, status.totalPhys);
  EXPECT_GE(status.totalPageFile, status.totalPhys);
  EXPECT_LE(status.memoryLoad, 100u);
}

}  // namespace
}  // namespace win

// What users type cannot forge SS.EXE's listings: a comment with line breaks stays inside its own
// entry, its further lines indented, and control characters show as ^X.

#include <sstream>

#include "SsExeFixture.h"

namespace sstest {
namespace {

using SsListingTest = SsExeTest;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(SsListingTest, CommentsWithLineBreaksDoNotAddHistoryEntries) {
  CreateDatabase();
  ASSERT_EQ(SS({"Create", "$/App"}).exitCode, 0);
  ASSERT_EQ(SS({"CP", "$/App"}).exitCode, 0);
  WriteFile("C:\\Work\\Main.pas", "1\n");
  const std::string forged =
      "fixed\n\n*****  Version 9  *****\r\nUser: Mallory    Date: 2001-01-01 00:00\n"
      "Checked in $/App\x1b[2K";
  ASSERT_EQ(SS({"Add", "C:\\Work\\Main.pas", "-C" + forged}).exitCode, 0);
  ASSERT_EQ(SS({"Label", "Main.pas", "-LBeta", "-C" + forged}).exitCode, 0);

  const TRun history = SS({"History", "Main.pas"});
  ASSERT_EQ(history.exitCode, 0) << history.err;
  int entries = 0, users = 0;
  for (const std::string& line : Lines(history.out)) {
    if (line.rfind("*****", 0) == 0) ++entries;
    if (line.rfind("User: ", 0) == 0) ++users;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
  }
  EXPECT_EQ(entries, 2) << history.out;  // Created and Labeled
  EXPECT_EQ(users, 2) << history.out;
  EXPECT_NE(
      history.out.find("Comment: fixed\n    \n    *****  Version 9  *****\n    User: Mallory"),
      std::string::npos)
      << history.out;
  EXPECT_NE(history.out.find("Checked in $/App^[[2K"), std::string::npos) << history.out;
  EXPECT_NE(history.out.find("Label comment: fixed\n    \n"), std::string::npos) << history.out;
}

}  // namespace
}  // namespace sstest

// End to end in the host IDE: two users on the demo database change the same lines of a unit (one
// without a form, so that the check-in concerns the unit alone); the
// colleague (SS.EXE under the colleague's own login) checks in first, so the IDE user's check-in
// from the SourceSafe menu leaves conflict blocks and opens the merge window.

#include <string>
#include <vector>

#include "addin/start/tests/HostIdeFixture.h"
#include "rtl/IniFile.h"
#include "winenv/EnvironmentFiles.h"
#include "winenv/Locations.h"

namespace qrv::e2e {
namespace {

constexpr const char* kUnit = "C:\\Work\\Sample\\Utils.pas";
constexpr const char* kSpec = "$/Sample/Utils.pas";

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The text with the given 1-based lines prefixed.
std::string Prefixed(const std::string& text, const std::vector<int>& numbers,
                     const std::string& prefix) {
  std::vector<std::string> lines = SplitLines(text);
  for (int number : numbers) lines.at(static_cast<std::size_t>(number - 1)).insert(0, prefix);
  return JoinLines(lines);
}

class MergeE2ETest : public HostIdeTest {
 protected:
  // The demo laid out for Delphi 4, multiple check-outs allowed, and the
  // colleague: the demo database's first account that is neither Admin nor the IDE's user.
  void SetUp() override {
    HostIdeTest::SetUp();
    LayOutDemo(kD4);
    SwitchOffTips();
    const fs::path ini =
        win::ToHostPath(std::string(winenv::kDemoDatabaseFolder) + "\\" + winenv::kSrcSafeIniName);
    std::ofstream(ini, std::ios::app) << "Multiple_Checkouts = Yes\n";
    const std::string user =
        rtl::TIniFile(root_ / "env" / winenv::kManifestFile).ReadString("Environment", "User", "");
    for (const winenv::TAccount& account : winenv::ReadAccounts(root_ / "env"))
      if (account.database == winenv::kDemoDatabaseName && account.user != "Admin" &&
          account.user != user && colleague_.empty()) {
        colleague_ = account.user;
      }
    ASSERT_FALSE(colleague_.empty());
  }

  static std::string Read(const std::string& file) {
    return win::ReadFileText(file).value_or("<missing>");
  }

  std::string colleague_;
};

// Round one: both check out, the colleague checks in first, the IDE user's check-in leaves two
// conflicts; the script takes the colleague's line for the first and the own line for the second,
// saves, and checks in: that version holds exactly the chosen lines. Round two: the same with one
// conflict, left without saving and not checked in: the local file is the user's again, as before
// the check-in, and the database holds the colleague's version.
TEST_F(MergeE2ETest, ConflictsResolvedInTheMergeWindowAreWhatChecksIn) {
  const std::string base = Read(kUnit);
  ASSERT_GT(SplitLines(base).size(), 24u);
  const std::string peer = "{" + colleague_ + "} ";
  const std::string theirs1 = Prefixed(base, {7, 17}, peer);
  const std::string chosen = Prefixed(Prefixed(base, {7}, peer), {17}, "{Mine} ");
  const std::string theirs2 = Prefixed(chosen, {24}, peer);
  const std::string mine2 = Prefixed(chosen, {24}, "{Mine} ");

  const std::string first = "C:\\Colleagues\\Round1", second = "C:\\Colleagues\\Round2";
  ASSERT_EQ(RunSSAs(colleague_, std::string("Checkout ") + kSpec + " -GL" + first), 0);
  ASSERT_TRUE(win::FileSetReadOnly(first + "\\Utils.pas", false));
  ASSERT_TRUE(win::WriteFileText(first + "\\Utils.pas", theirs1));
  // Round two's copy is written now and kept by its check-out (-GWS).
  ASSERT_TRUE(win::ForceDirectories(second));
  ASSERT_TRUE(win::WriteFileText(second + "\\Utils.pas", theirs2));

  // The menu's commands, each through its dialog; the check-in runs while its dialog is open, so
  // the check-in dialog's block comes before what the check-in shows.
  const std::string checkOut =
      "dialog TFrmFileListComment\n  press btnOKToAll\nend\n"
      "message \"is already checked out to " +
      colleague_ +
      ", Continue?\" Yes\n"
      "click-menu \"S&ourceSafe|Check &Out|&Utils.pas\"\n";
  const std::string checkInDialog = "dialog TFrmFileListCheckin\n  press btnOKToAll\nend\n";
  const std::string checkIn = "click-menu \"S&ourceSafe|Check &In|&Utils.pas\"\n";
  const std::string told = "message \"because there are conflicts\" OK\n";
  // Round one: two conflicts, the colleague's line for the first and the own for the second.
  std::string script =
      "start\n"
      "open-project C:\\Work\\Sample\\Sample.dpr\n"
      "open-file C:\\Work\\Sample\\Utils.pas\n"
      "activate-editor C:\\Work\\Sample\\Utils.pas\n";
  script += checkOut;
  script +=
      "expect-editor C:\\Work\\Sample\\Utils.pas readonly no\n"
      "cursor C:\\Work\\Sample\\Utils.pas 7 1\n"
      "type \"{Mine} \"\n"
      "cursor C:\\Work\\Sample\\Utils.pas 17 1\n"
      "type \"{Mine} \"\n"
      "save-file C:\\Work\\Sample\\Utils.pas\n";
  script +=
      SSStepAs(colleague_, std::string("Checkin ") + kSpec + " -CFirst") + checkInDialog + told;
  script +=
      "dialog TFrmFileMerge\n"
      "  click lbLeftPane #6\n"
      "  click lbRightPane #16\n"
      "  result OK\n"
      "end\n"
      "message \"Conflicts have been resolved. Save the file?\" Yes\n"
      "message \"Would you like to check it in now?\" Yes\n";
  script += checkIn;
  script += "expect-editor C:\\Work\\Sample\\Utils.pas readonly yes\n";
  // Round two: one conflict, a line taken, then left without saving and not checked in.
  script +=
      SSStepAs(colleague_, std::string("Checkout ") + kSpec + " -GWS -GL" + second) + checkOut;
  script +=
      "cursor C:\\Work\\Sample\\Utils.pas 24 1\n"
      "type \"{Mine} \"\n"
      "save-file C:\\Work\\Sample\\Utils.pas\n";
  script +=
      SSStepAs(colleague_, std::string("Checkin ") + kSpec + " -CSecond") + checkInDialog + told;
  script +=
      "dialog TFrmFileMerge\n"
      "  click lbLeftPane #23\n"
      "  result OK\n"
      "end\n"
      "message \"Conflicts have been resolved. Save the file?\" No\n"
      "message \"Would you like to check it in now?\" No\n"
      // The refused check-in is the log's failed line.
      "dialog Log\n"
      "  result OK\n"
      "end\n";
  script += checkIn + "exit\n";
  EXPECT_EQ(Play(script), 0);
  EXPECT_EQ(Read(kUnit), mine2);
  // The versions: the merge, then the colleague's second.
  const std::string got = "C:\\Colleagues\\Got";
  ASSERT_TRUE(win::ForceDirectories(got));
  for (const auto& [version, text] :
       std::vector<std::pair<std::string, std::string>>{{"-V4", chosen}, {"", theirs2}}) {
    SCOPED_TRACE(version);
    std::error_code ignored;
    fs::remove(win::ToHostPath(got + "\\Utils.pas"), ignored);
    ASSERT_EQ(RunSSAs(colleague_, std::string("Get ") + kSpec + " " + version + " -GL" + got), 0);
    EXPECT_EQ(Read(got + "\\Utils.pas"), text);
  }
}

}  // namespace
}  // namespace qrv::e2e

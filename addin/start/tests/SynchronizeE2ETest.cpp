// End to end in the host IDE: the synchronize offers made when a project opens and closes, and
// the menu's synchronize command, against the demo database after a colleague's check-in and a
// local file lost from the disk.

#include <optional>
#include <string>
#include <vector>

#include "addin/start/tests/HostIdeFixture.h"

namespace qrv::e2e {
namespace {

constexpr const char* kColleague = "Priya";  // the demo's lead, who made the sample project
constexpr const char* kColleaguesCopy = "C:\\Colleagues\\Priya\\Sample\\Customers.pas";
constexpr const char* kColleaguesLine = "// Search ignores the case of the name";

class SynchronizeE2ETest : public HostIdeTest, public ::testing::WithParamInterface<THost> {};

// With "SyncOnOpen" and "SynOnClose" on: opening the sample project asks the question composed
// from the colleague's new version and the lost file, and Yes shows the offer with every row
// ticked; "O&K" fetches both. The menu's command shows its dialog with nothing ticked, listing the
// user's changed check-out. Closing the project offers to synchronize it, which checks that file
// in; opened again, the project is synchronized and nothing is asked.
TEST_P(SynchronizeE2ETest, OffersOnOpenAndCloseAndTheMenuCommand) {
  LayOutDemo(GetParam());
  SwitchOffTips();
  WriteBool(AddInKey() + "\\Options", "SyncOnOpen", true);
  WriteBool(AddInKey() + "\\Options", "SynOnClose", true);
  ASSERT_EQ(RunSSAs(kColleague, "Checkout $/Sample/Customers.pas"), 0);
  std::optional<std::string> text = win::ReadFileText(kColleaguesCopy);
  ASSERT_TRUE(text);
  ASSERT_TRUE(win::WriteFileText(kColleaguesCopy, *text + kColleaguesLine + "\r\n"));
  ASSERT_EQ(RunSSAs(kColleague, "Checkin $/Sample/Customers.pas \"-CSearch by any case\""), 0);
  const std::string lost = "C:\\Work\\Sample\\Utils.pas";
  ASSERT_TRUE(win::SetFileAttributes(lost, win::FILE_ATTRIBUTE_NORMAL));
  ASSERT_TRUE(win::DeleteFile(lost));

  EXPECT_EQ(
      // btnOKToAll is the button captioned "O&K"; "Clear &All" shows that every row is ticked.
      Play("start\n"
           "message \"Project Sample has 1 new file in SourceSafe, and 1 file that has changed in "
           "SourceSafe. Would you like to get these files now?\" Yes\n"
           "dialog \"Synchronize Project\"\n"
           "  expect-control FrmFileListNoComment btnSelectAll text \"Clear &All\"\n"
           "  expect-control FrmFileListNoComment btnOKToAll enabled yes\n"
           "  press btnOKToAll\n"
           "end\n"
           "open-project C:\\Work\\Sample\\Sample.dpr\n"
           "expect-file C:\\Work\\Sample\\Utils.pas exists\n"
           "expect-file C:\\Work\\Sample\\Customers.pas contains \"Search ignores the case\"\n"
           // A check-out of the user's, changed on the disk.
           "open-file C:\\Work\\Sample\\Main.pas\n"
           "activate-editor C:\\Work\\Sample\\Main.pas\n"
           "dialog TFrmFileListComment\n"
           "  press btnOKToAll\n"
           "end\n"
           "click-menu \"S&ourceSafe|Check &Out|&Main.pas\"\n"
           "cursor C:\\Work\\Sample\\Main.pas 1 1\n"
           "type \"{ Synchronized when closing }\"\n"
           "save-file C:\\Work\\Sample\\Main.pas\n"
           // The menu's command: its dialog starts with nothing ticked.
           "dialog TFrmSynchronize\n"
           "  expect-control FrmSynchronize btnSelectAll text \"Select &All\"\n"
           "  expect-control FrmSynchronize btnOK enabled no\n"
           "  expect-control FrmSynchronize btnOKToAll enabled no\n"
           "  result Cancel\n"
           "end\n"
           "click-menu \"S&ourceSafe|Synchroni&ze Sample\"\n"
           "expect-editor C:\\Work\\Sample\\Main.pas readonly no\n"
           // Closing offers the synchronize, every row ticked; it checks Main.pas in.
           "message \"Project Sample is not synchronized, Would you like to synchronize it now?\" "
           "Yes\n"
           "dialog \"Synchronize Project\"\n"
           "  expect-control FrmFileListNoComment btnSelectAll text \"Clear &All\"\n"
           "  press btnOKToAll\n"
           "end\n"
           "close-project\n"
           "open-project C:\\Work\\Sample\\Sample.dpr\n"
           "open-file C:\\Work\\Sample\\Main.pas\n"
           "expect-editor C:\\Work\\Sample\\Main.pas readonly yes\n"
           "expect-file C:\\Work\\Sample\\Main.pas contains \"{ Synchronized when closing }\"\n"
           "exit\n"),
      0);
}

INSTANTIATE_TEST_SUITE_P(Hosts, SynchronizeE2ETest, ::testing::Values(kD3, kB4), HostName);

}  // namespace
}  // namespace qrv::e2e

// End to end in each host: the editor hook, the editor's SourceSafe panel and the IDE's open
// dialog with the add-in loaded.

#include "addin/start/tests/HostIdeFixture.h"

namespace qrv::e2e {
namespace {

class EditorHookTest : public HostIdeTest, public ::testing::WithParamInterface<THost> {
 protected:
  // A script step: SS.EXE checks the file out for a colleague, sharing it with others.
  std::string ColleagueChecksOut(const std::string& user, const std::string& spec) {
    return SSStepAs(user, "Checkout " + spec + " -G- -M");
  }
};

// In each host: the editor's SourceSafe panel shows the file's state; moving the cursor or copying
// never asks; the first letter typed into the checked-in file asks to check it out (No leaves the
// file read-only, Yes checks it out) and the letter lands in the now writable editor with the
// block as it was; a window activated twice asks once; a local copy that differed from
// SourceSafe's is replaced and the key is not typed into it; the local menu checks in again
// without a dialog ("PopupComment" off), after which Ctrl+V asks again, and is disabled for a file
// SourceSafe does not hold. Once the client is gone the editors it hooked go on working.
TEST_P(EditorHookTest, FirstKeystrokeIntoACheckedInFileOffersTheCheckOut) {
  LayOutDemo(GetParam());
  SwitchOffTips();
  WriteBool(AddInKey() + "\\Options", "PopupComment", false);
  ASSERT_TRUE(win::WriteFileText("C:\\Work\\Sample\\Notes.pas", "unit Notes;\r\n\r\nend.\r\n"));
  const std::string utils = "C:\\Work\\Sample\\Utils.pas";
  ASSERT_TRUE(win::FileSetReadOnly(utils, false));
  ASSERT_TRUE(win::WriteFileText(utils, "unit Utils;\r\n// changed here only\r\nend.\r\n"));
  ASSERT_TRUE(win::FileSetReadOnly(utils, true));
  EXPECT_EQ(Play(ColleagueChecksOut("Priya", "$/Sample/Customers.pas") +
                 ColleagueChecksOut("Marek", "$/Sample/Customers.pas") +
                 "start\n"
                 "open-project C:\\Work\\Sample\\Sample.dpr\n"
                 "open-file C:\\Work\\Sample\\Main.pas\n"
                 "activate-editor C:\\Work\\Sample\\Main.pas\n"
                 "activate-editor C:\\Work\\Sample\\Main.pas\n"
                 "expect-editor C:\\Work\\Sample\\Main.pas readonly yes\n"
                 "expect-status C:\\Work\\Sample\\Main.pas 4 \"Checked in\"\n"
                 "cursor C:\\Work\\Sample\\Main.pas 1 1\n"
                 "keys Down Up Ctrl+C Ctrl+K B\n"
                 "message \"Would you like to check it out?\" No\n"
                 "type q\n"
                 "expect-editor C:\\Work\\Sample\\Main.pas readonly yes\n"
                 // A block on line 3, the caret on line 1.
                 "cursor C:\\Work\\Sample\\Main.pas 3 1\n"
                 "keys Ctrl+K B\n"
                 "cursor C:\\Work\\Sample\\Main.pas 3 10\n"
                 "keys Ctrl+K K\n"
                 "cursor C:\\Work\\Sample\\Main.pas 1 1\n"
                 "message \"has read-only attributes.\" Yes\n"
                 "type q\n"
                 "expect-editor C:\\Work\\Sample\\Main.pas readonly no\n"
                 "expect-editor C:\\Work\\Sample\\Main.pas contains \"qunit Main;\"\n"
                 "expect-editor C:\\Work\\Sample\\Main.pas block \"3 1 3 10\"\n"
                 "wait 50\n"
                 "expect-status C:\\Work\\Sample\\Main.pas 4 \"Checked out\"\n"
                 // "PopupComment" off: the local menu checks in without the dialog.
                 "click-local-menu C:\\Work\\Sample\\Main.pas \"S&ourceSafe|Check &In\"\n"
                 "expect-editor C:\\Work\\Sample\\Main.pas readonly yes\n"
                 "wait 50\n"
                 "expect-status C:\\Work\\Sample\\Main.pas 4 \"Checked in\"\n"
                 "message \"Would you like to check it out?\" No\n"
                 "keys Ctrl+V\n"
                 // A unit SourceSafe does not hold.
                 "open-file C:\\Work\\Sample\\Notes.pas\n"
                 "activate-editor C:\\Work\\Sample\\Notes.pas\n"
                 "wait 50\n"
                 "expect-status C:\\Work\\Sample\\Notes.pas 4 \"Not in SourceSafe\"\n"
                 "expect-local-menu C:\\Work\\Sample\\Notes.pas S&ourceSafe enabled no\n"
                 // The colleague's check-out (the demo's second colleague: Marek for root).
                 "open-file C:\\Work\\Sample\\About.pas\n"
                 "activate-editor C:\\Work\\Sample\\About.pas\n"
                 "wait 50\n"
                 "expect-status C:\\Work\\Sample\\About.pas 4 \"Checked out to Marek\"\n"
                 // Two colleagues share a check-out: the first is named.
                 "open-file C:\\Work\\Sample\\Customers.pas\n"
                 "activate-editor C:\\Work\\Sample\\Customers.pas\n"
                 "wait 50\n"
                 "expect-status C:\\Work\\Sample\\Customers.pas 4 \"Checked out to Priya,..\"\n"
                 // The local copy differed: it is replaced by the check-out, the key is dropped.
                 "open-file C:\\Work\\Sample\\Utils.pas\n"
                 "activate-editor C:\\Work\\Sample\\Utils.pas\n"
                 "message \"has read-only attributes.\" Yes\n"
                 "type z\n"
                 "expect-editor C:\\Work\\Sample\\Utils.pas readonly no\n"
                 "expect-editor C:\\Work\\Sample\\Utils.pas modified no\n"
                 "expect-editor C:\\Work\\Sample\\Utils.pas contains \"{ Small helpers\"\n"
                 "wait 50\n"
                 "expect-status C:\\Work\\Sample\\Utils.pas 4 \"Checked out\"\n"
                 // The client goes while its editors stay open: typing, painting and the local
                 // menu still work, without the add-in's parts.
                 "unload-vcs\n"
                 "activate-editor C:\\Work\\Sample\\Notes.pas\n"
                 "type x\n"
                 "wait 50\n"
                 "expect-editor C:\\Work\\Sample\\Notes.pas contains \"xunit Notes;\"\n"
                 "expect-local-menu C:\\Work\\Sample\\Notes.pas S&ourceSafe exists no\n"
                 "expect-local-menu C:\\Work\\Sample\\Notes.pas &Save enabled yes\n"
                 "activate-editor C:\\Work\\Sample\\Main.pas\n"
                 "type w\n"
                 "expect-editor C:\\Work\\Sample\\Main.pas readonly yes\n"
                 "exit\n"),
            0);
}

// The IDE's open dialog: its SourceSafe strip opens "Open from Source Control", and the file
// chosen there is opened by the IDE.
TEST_P(EditorHookTest, TheOpenDialogsStripOpensAFileChosenInSourceSafe) {
  LayOutDemo(GetParam());
  SwitchOffTips();
  EXPECT_EQ(Play("start\n"
                 "open-project C:\\Work\\Sample\\Sample.dpr\n"
                 "dialog TFileDialogForm\n"
                 "  press btnSourceSafe\n"
                 "end\n"
                 "dialog TFrmOpenFromSS\n"
                 "  set edLocalSpec C:\\Work\\Sample\\Utils.pas\n"
                 "  result OK\n"
                 "end\n"
                 "click-menu \"&File|&Open...\"\n"
                 "expect-editor C:\\Work\\Sample\\Utils.pas readonly yes\n"
                 "exit\n"),
            0);
}

INSTANTIATE_TEST_SUITE_P(Hosts, EditorHookTest, ::testing::Values(kD3, kD4, kB4), HostName);

}  // namespace
}  // namespace qrv::e2e

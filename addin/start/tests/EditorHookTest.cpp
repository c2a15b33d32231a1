// End to end in each host: the editor hook, the editor's SourceSafe panel and the IDE's open
// dialog with the add-in loaded.

#include "addin/start/tests/HostIdeFixture.h"

namespace qrv::e2e {
namespace {

class EditorHookTest : public HostIdeTest, public ::testing::WithParamInterface<THost> {};

// In each host: the editor's SourceSafe panel shows the file's state; moving the cursor or copying
// never asks; the first letter typed into the checked-in file asks to check it out (No leaves the
// file read-only, Yes checks it out) and the letter lands in the now writable editor; the local
// menu checks it in again without a dialog ("PopupComment" off), after which Ctrl+V asks again.
TEST_P(EditorHookTest, FirstKeystrokeIntoACheckedInFileOffersTheCheckOut) {
  LayOutDemo(GetParam());
  SwitchOffTips();
  WriteBool(AddInKey() + "\\Options", "PopupComment", false);
  ASSERT_TRUE(win::WriteFileText("C:\\Work\\Sample\\Notes.pas", "unit Notes;\r\n\r\nend.\r\n"));
  EXPECT_EQ(Play("start\n"
                 "open-project C:\\Work\\Sample\\Sample.dpr\n"
                 "open-file C:\\Work\\Sample\\Main.pas\n"
                 "activate-editor C:\\Work\\Sample\\Main.pas\n"
                 "expect-editor C:\\Work\\Sample\\Main.pas readonly yes\n"
                 "expect-status C:\\Work\\Sample\\Main.pas 4 \"Checked in\"\n"
                 "cursor C:\\Work\\Sample\\Main.pas 1 1\n"
                 "keys Down Up Ctrl+C Ctrl+K B\n"
                 "message \"Would you like to check it out?\" No\n"
                 "type q\n"
                 "expect-editor C:\\Work\\Sample\\Main.pas readonly yes\n"
                 "message \"has read-only attributes.\" Yes\n"
                 "type q\n"
                 "expect-editor C:\\Work\\Sample\\Main.pas readonly no\n"
                 "expect-editor C:\\Work\\Sample\\Main.pas contains \"qunit Main;\"\n"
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
                 // The colleague's check-out (the demo's second colleague: Marek for root).
                 "open-file C:\\Work\\Sample\\About.pas\n"
                 "activate-editor C:\\Work\\Sample\\About.pas\n"
                 "wait 50\n"
                 "expect-status C:\\Work\\Sample\\About.pas 4 \"Checked out to Marek\"\n"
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

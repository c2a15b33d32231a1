// End to end in the host IDE: shortcuts changed in the options dialog, opened from the SourceSafe
// menu, are on the menu's four "Files..." items as soon as the dialog closes with OK.

#include "addin/start/tests/HostIdeFixture.h"

namespace qrv::e2e {
namespace {

class OptionsE2ETest : public HostIdeTest {};

// Each operation gets its own shortcut (a key without modifier is refused by the hot-key control);
// the user moves to the operation box between them, as a click there does.
TEST_F(OptionsE2ETest, ShortCutsChangedInTheOptionsAreOnTheFilesItemsAtOnce) {
  LayOut(kD3);
  SwitchOffTips();
  EXPECT_EQ(Play("start\n"
                 "expect-vcs verb-count 0\n"  // the first request builds the menu
                 "expect-menu \"S&ourceSafe|Check &In|&Files...\" shortcut \"\"\n"
                 "dialog TFrmOptions\n"
                 "  focus hkShortCut\n"
                 "  keys Ctrl+Shift+G\n"
                 "  focus cboxOperation\n"
                 "  select cboxOperation \"Check In\"\n"
                 "  focus hkShortCut\n"
                 "  keys Ctrl+Shift+I\n"
                 "  focus cboxOperation\n"
                 "  select cboxOperation \"Check Out\"\n"
                 "  focus hkShortCut\n"
                 "  keys Ctrl+Alt+O\n"
                 "  focus cboxOperation\n"
                 "  select cboxOperation \"Undo Check Out\"\n"
                 "  focus hkShortCut\n"
                 "  keys Ctrl+U U\n"
                 "  press btnOK\n"
                 "end\n"
                 "click-menu \"S&ourceSafe|Op&tions...\"\n"
                 "expect-menu \"S&ourceSafe|&Get Latest Version|&Files...\" shortcut Shift+Ctrl+G\n"
                 "expect-menu \"S&ourceSafe|Check &In|&Files...\" shortcut Shift+Ctrl+I\n"
                 "expect-menu \"S&ourceSafe|Check &Out|&Files...\" shortcut Ctrl+Alt+O\n"
                 "expect-menu \"S&ourceSafe|&Undo Check Out|&Files...\" shortcut Ctrl+U\n"
                 "exit\n"),
            0);
}

}  // namespace
}  // namespace qrv::e2e

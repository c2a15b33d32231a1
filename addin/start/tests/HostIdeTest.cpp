// End to end: the host IDE program loads each add-in library through its version-control loader
// and plays a macro script against it (see HostIdeFixture.h).

#include "addin/start/QRVEntry.h"
#include "addin/start/tests/HostIdeFixture.h"
#include "vcl/RobotGTest.h"
#include "vcl/ShortCuts.h"
#include "vcl/StdCtrls.h"
#include "win/Module.h"

namespace qrv::e2e {
namespace {

class HostIdeLoadTest : public HostIdeTest, public ::testing::WithParamInterface<THost> {};

TEST_P(HostIdeLoadTest, LibraryLoadsThroughTheIdesLoader) {
  LayOut(GetParam());
  // The first verb-count request installs the menu and shows the tips, once.
  EXPECT_EQ(Play("start\n"
                 "expect-vcs id Brantmoor.Quorvane\n"
                 "expect-vcs menu-name S&ourceSafe\n"
                 "expect-menu S&ourceSafe exists yes\n"
                 "message \"Tip: You can automatically update Quorvane\" OK\n"
                 "message \"New: The Quorvane web site is now open!\" OK\n"
                 "expect-vcs verb-count 0\n"
                 "expect-menu \"S&ourceSafe|Hel&p|A&bout...\" exists yes\n"
                 "expect-vcs verb-count 0\n"
                 "exit\n"),
            0);
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostIdeLoadTest, ::testing::Values(kD3, kD4, kB4), HostName);

// A start that fails after the splash is shown (here: a setting of the wrong type makes the
// client's constructor raise) ends in the error report; the IDE runs on without version control and
// closes cleanly, with no window of the unloaded library left behind (the debug build checks with
// AddressSanitizer).
TEST_P(HostIdeLoadTest, AFailedStartIsReportedAndTheIdeRunsOnWithoutTheAddIn) {
  LayOut(GetParam());
  {
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("\\" + AddInKey() + "\\Options", true));
    registry.WriteString("ShowDisableMessage", "yes");
  }
  EXPECT_EQ(Play("message \"Invalid data type for 'ShowDisableMessage'\" OK\n"
                 "start\n"
                 "expect-menu S&ourceSafe exists no\n"
                 "wait 100\n"
                 "exit\n"),
            0);
}

// The SourceSafe menu over the demo database: which items are enabled for no project, a project
// that SourceSafe does not hold and the sample project with a file checked in, checked out to a
// colleague and checked out to the user; the names the current file gives its sub-menus; the File
// menu's item; the shortcuts of the options; and commands run from the menu.
TEST_P(HostIdeLoadTest, SourceSafeMenuFollowsTheProjectAndTheFile) {
  LayOut(GetParam(), {"--demo", "--store-login"});
  {
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("\\" + AddInKey() + "\\Options", true));
    registry.WriteInteger("ShortCut0", vcl::scCtrl | vcl::scShift | 'G');
    registry.WriteInteger("ShortCut3", vcl::scCtrl | vcl::scShift | 'U');
  }
  ASSERT_TRUE(win::ForceDirectories("C:\\Work\\Other"));
  ASSERT_TRUE(
      win::WriteFileText("C:\\Work\\Other\\Other.dpr", "program Other;\r\n\r\nbegin\r\nend.\r\n"));
  const std::string ss =
      "run \"\"\"C:\\Program Files\\Microsoft Visual Studio\\Common\\VSS\\win32\\SS.EXE\"\" ";
  EXPECT_EQ(Play("start\n"
                 "message \"Tip: You can automatically update Quorvane\" OK\n"
                 "message \"New: The Quorvane web site is now open!\" OK\n"
                 // No project.
                 "click-menu S&ourceSafe\n"
                 "expect-menu \"S&ourceSafe|&Get Latest Version\" enabled no\n"
                 "expect-menu \"S&ourceSafe|Synchroni&ze Project\" enabled no\n"
                 "expect-menu \"S&ourceSafe|&Add To SourceSafe\" enabled no\n"
                 "expect-menu \"S&ourceSafe|&Remove From SourceSafe\" enabled no\n"
                 "expect-menu \"S&ourceSafe|Show Histor&y...\" enabled no\n"
                 "expect-menu \"S&ourceSafe|Show Di&fferences...\" enabled no\n"
                 "expect-menu \"S&ourceSafe|S&hare From SourceSafe...\" enabled no\n"
                 "expect-menu \"S&ourceSafe|Pro&ject Difference...\" visible no\n"
                 "expect-menu \"S&ourceSafe|Project E&xplorer...\" enabled yes\n"
                 "expect-menu \"S&ourceSafe|Execute &SourceSafe\" enabled yes\n"
                 "expect-menu \"S&ourceSafe|&Web|Check &Updates...\" enabled yes\n"
                 "expect-menu \"S&ourceSafe|&Get Latest Version|&Files...\" shortcut Shift+Ctrl+G\n"
                 "expect-menu \"S&ourceSafe|&Undo Check Out|&Files...\" shortcut Shift+Ctrl+U\n"
                 "expect-menu \"S&ourceSafe|Check &In|&Files...\" shortcut \"\"\n"
                 "expect-menu \"&File|Open From SourceSafe...\" index 3\n"
                 // A project SourceSafe does not hold: the Add sub-menu offers the project by name.
                 "open-project C:\\Work\\Other\\Other.dpr\n"
                 "click-menu \"S&ourceSafe|&Add To SourceSafe\"\n"
                 "expect-menu \"S&ourceSafe|Synchroni&ze Other\" enabled no\n"
                 "expect-menu \"S&ourceSafe|&Add To SourceSafe|&Other\" enabled yes\n"
                 "expect-menu \"S&ourceSafe|&Add To SourceSafe|&Files...\" enabled no\n"
                 "close-project\n"
                 // The sample project, its unit checked in.
                 "open-project C:\\Work\\Sample\\Sample.dpr\n"
                 "open-file C:\\Work\\Sample\\Main.pas\n"
                 "activate-editor C:\\Work\\Sample\\Main.pas\n"
                 "click-menu S&ourceSafe\n"
                 "expect-menu \"S&ourceSafe|Synchroni&ze Sample\" enabled yes\n"
                 "expect-menu \"S&ourceSafe|Show Di&fferences...\" enabled yes\n"
                 "click-menu \"S&ourceSafe|Check &Out\"\n"
                 "expect-menu \"S&ourceSafe|Check &Out|&Main.pas\" enabled yes\n"
                 "click-menu \"S&ourceSafe|Check &In\"\n"
                 "expect-menu \"S&ourceSafe|Check &In|&Main.pas\" enabled no\n"
                 "expect-menu \"S&ourceSafe|Check &In|&Files...\" enabled yes\n"
                 "click-menu \"S&ourceSafe|&Add To SourceSafe\"\n"
                 "expect-menu \"S&ourceSafe|&Add To SourceSafe|&Main.pas\" enabled no\n"
                 "expect-menu \"S&ourceSafe|&Add To SourceSafe|&Files...\" enabled yes\n"
                 // Checked out to a colleague.
                 "open-file C:\\Work\\Sample\\About.pas\n"
                 "activate-editor C:\\Work\\Sample\\About.pas\n"
                 "click-menu \"S&ourceSafe|Check &Out\"\n"
                 "expect-menu \"S&ourceSafe|Check &Out|&About.pas\" enabled yes\n"
                 "click-menu \"S&ourceSafe|&Undo Check Out\"\n"
                 "expect-menu \"S&ourceSafe|&Undo Check Out|&About.pas\" enabled no\n"
                 // Checked out to the user (by SS.EXE, with the add-in's login).
                 + ss +
                 "Checkout $/Sample/Customers.pas -G-\"\n"
                 "open-file C:\\Work\\Sample\\Customers.pas\n"
                 "activate-editor C:\\Work\\Sample\\Customers.pas\n"
                 "click-menu \"S&ourceSafe|Check &Out\"\n"
                 "expect-menu \"S&ourceSafe|Check &Out|&Customers.pas\" enabled no\n"
                 "click-menu \"S&ourceSafe|Check &In\"\n"
                 "expect-menu \"S&ourceSafe|Check &In|&Customers.pas\" enabled yes\n"
                 "click-menu \"S&ourceSafe|&Undo Check Out\"\n"
                 "expect-menu \"S&ourceSafe|&Undo Check Out|&Customers.pas\" enabled yes\n"
                 "click-menu \"S&ourceSafe|&Remove From SourceSafe\"\n"
                 "expect-menu \"S&ourceSafe|&Remove From SourceSafe|&Customers.pas\" enabled yes\n"
                 // Commands: the About box, the history window.
                 "dialog TFrmAbout\n"
                 "  result OK\n"
                 "end\n"
                 "click-menu \"S&ourceSafe|Hel&p|A&bout...\"\n"
                 "dialog TFrmHistory\n"
                 "  result OK\n"
                 "end\n"
                 "click-menu \"S&ourceSafe|Show Histor&y...\"\n"
                 "dialog \"Open From Source Control Database\"\n"
                 "  result Cancel\n"
                 "end\n"
                 "click-menu \"&File|Open From SourceSafe...\"\n"
                 // No project any more.
                 "close-project\n"
                 "click-menu S&ourceSafe\n"
                 "expect-menu \"S&ourceSafe|Synchroni&ze Project\" enabled no\n"
                 "click-menu \"S&ourceSafe|&Web\"\n"
                 "exit\n"),
            0);
}

// A check-out and a check-in of the editor's file through the menu and their dialogs, against the
// demo database: the editor is writable in between and read-only again afterwards.
TEST_P(HostIdeLoadTest, CurrentFileIsCheckedOutAndInFromTheMenu) {
  LayOut(GetParam(), {"--demo", "--store-login"});
  EXPECT_EQ(
      Play("start\n"
           "message \"Tip: You can automatically update Quorvane\" OK\n"
           "message \"New: The Quorvane web site is now open!\" OK\n"
           "open-project C:\\Work\\Sample\\Sample.dpr\n"
           "open-file C:\\Work\\Sample\\Main.pas\n"
           "activate-editor C:\\Work\\Sample\\Main.pas\n"
           "expect-editor C:\\Work\\Sample\\Main.pas readonly yes\n"
           "dialog TFrmFileListComment\n"
           "  expect-control FrmFileListComment btnOKToAll enabled yes\n"
           "  set memoComment \"Customer search\"\n"
           "  press btnOKToAll\n"
           "end\n"
           "click-menu \"S&ourceSafe|Check &Out|&Main.pas\"\n"
           "expect-editor C:\\Work\\Sample\\Main.pas readonly no\n"
           "cursor C:\\Work\\Sample\\Main.pas 1 1\n"
           "type \"{ Checked in from the menu }\"\n"
           "click-menu \"S&ourceSafe|Check &Out\"\n"
           "expect-menu \"S&ourceSafe|Check &Out|&Main.pas\" enabled no\n"
           "dialog TFrmFileListCheckin\n"
           "  set memoComment \"Customer search\"\n"
           "  press btnOKToAll\n"
           "end\n"
           "click-menu \"S&ourceSafe|Check &In|&Main.pas\"\n"
           "expect-editor C:\\Work\\Sample\\Main.pas readonly yes\n"
           "expect-file C:\\Work\\Sample\\Main.pas contains \"{ Checked in from the menu }\"\n"
           "click-menu \"S&ourceSafe|Check &In\"\n"
           "expect-menu \"S&ourceSafe|Check &In|&Main.pas\" enabled no\n"
           "exit\n"),
      0);
}

TEST_F(HostIdeTest, ShiftAtLoadAndYesRunsTheIdeWithoutTheAddIn) {
  LayOut(kB4);
  EXPECT_EQ(Play("hold-key Shift\n"
                 "dialog \"Would you like to disable Quorvane in this session?\"\n"
                 "  expect-control box Yes default yes\n"
                 "  result Yes\n"
                 "end\n"
                 "start\n"
                 "release-key Shift\n"
                 "expect-vcs id Brantmoor.Quorvane\n"
                 "expect-vcs menu-name \"\"\n"
                 "expect-menu S&ourceSafe exists no\n"
                 "expect-vcs verb-count 0\n"
                 "exit\n"),
            0);
}

TEST_F(HostIdeTest, ShowDisableMessageAsksWithNoAsTheDefault) {
  LayOut(kD4);
  WriteBool(AddInKey() + "\\Options", "ShowDisableMessage", true);
  EXPECT_EQ(Play("dialog \"Would you like to disable Quorvane in this session?\"\n"
                 "  expect-control box No default yes\n"
                 "  expect-control box Yes default no\n"
                 "  result No\n"
                 "end\n"
                 "start\n"
                 "expect-vcs menu-name S&ourceSafe\n"
                 "expect-menu S&ourceSafe exists yes\n"
                 "exit\n"),
            0);
}

// The error report of the library itself: QRVENTRY without tool services raises inside the
// library, whose handler shows the error with the unit, line and function that the library's own
// map file (installed beside it) gives for the place of the raise. The release build runs this
// against its release library.
TEST_F(HostIdeTest, ErrorInTheLibraryIsShownWithItsPlaceFromTheMapFile) {
  LayOut(kD3);
  // The line of the raise in the entry point's source.
  std::ifstream source(fs::path(__FILE__).parent_path().parent_path() / "QRVEntry.cpp");
  int raiseLine = 0;
  std::string text;
  for (int n = 1; std::getline(source, text); ++n)
    if (text.find("throw rtl::Exception(\"The IDE gave no tool services\")") != std::string::npos)
      raiseLine = n;
  ASSERT_NE(raiseLine, 0);

  win::HMODULE library = win::LoadLibrary("C:\\Program Files\\Quorvane\\VssD3.dll");
  ASSERT_NE(library, nullptr);
  auto entry = reinterpret_cast<decltype(&QRVENTRY)>(win::GetProcAddress(library, "QRVENTRY"));
  ASSERT_NE(entry, nullptr);
  std::string details;
  {
    vcl::TTestRobot robot;
    robot.ExpectForm("TFrmScanDebug", [&](vcl::TCustomForm& form) {
      EXPECT_EQ(vcl::FindIn<vcl::TLabel>(form, "lblError")->Caption(),
                "The IDE gave no tool services");
      details = vcl::FindIn<vcl::TMemo>(form, "memoError")->Lines()->Text();
      vcl::Click(form, "btnOK");
    });
    EXPECT_EQ(entry(nullptr), nullptr);
  }
  EXPECT_TRUE(win::FreeLibrary(library));

  const std::string place =
      "   ==> Address Details: (Unit: QRVEntry.cpp Line: " + std::to_string(raiseLine) +
      ") Function: QRVENTRY";
  EXPECT_NE(details.find(place), std::string::npos) << details;
  EXPECT_NE(details.find("Sender Class: TQRVGlobals"), std::string::npos) << details;
  EXPECT_NE(details.find("   ==> Unit: Globals QRVAdress:"), std::string::npos) << details;
  const std::string log =
      win::ReadFileText("C:\\Program Files\\Quorvane\\QRVDebug.txt").value_or("");
  EXPECT_NE(log.find(place), std::string::npos) << log;
}

}  // namespace
}  // namespace qrv::e2e

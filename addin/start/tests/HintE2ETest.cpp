// End to end in the host IDE: the hints the hint manager routes. The editor's SourceSafe panel
// tells the file's state in the plain hint window, for each state SourceSafe can report; a control
// of an add-in dialog shows its own help hint.

#include <string>
#include <vector>

#include "addin/start/tests/HostIdeFixture.h"

namespace qrv::e2e {
namespace {

class HintE2ETest : public HostIdeTest {
 protected:
  void SetUp() override {
    HostIdeTest::SetUp();
    savedUser_ = win::GetEnvironmentVariable("QRV_USERNAME");
    // The demo database's user, so that the check-out of one's own shows a known name.
    win::SetEnvironmentVariable("QRV_USERNAME", std::string("Developer"));
  }
  void TearDown() override {
    win::SetEnvironmentVariable("QRV_USERNAME", savedUser_);
    HostIdeTest::TearDown();
  }

 private:
  std::optional<std::string> savedUser_;
};

struct TPanelHint {
  const char* file;   // in C:\Work\Sample
  const char* steps;  // what makes the state, after the file was opened
  const char* hint;   // "\n" for the line break
};

// The states over the demo database: Utils.pas replaced by its first version (SS.EXE inherits the
// add-in's login), About.pas checked out by a colleague with a comment (the list keeps the blank
// after the removed comma), Main.pas checked out by the user on the first keystroke.
const TPanelHint kPanelHints[] = {
    {"Customers.pas", "", "Spec: $/Sample/Customers.pas\\nStatus: No changes"},
    {"Utils.pas",
     "run \"\"\"C:\\Program Files\\Microsoft Visual Studio\\Common\\VSS\\win32\\SS.EXE\"\" Get "
     "$/Sample/Utils.pas -V1\"\n",
     "Spec: $/Sample/Utils.pas\\nStatus: Different from C:\\Work\\Sample\\Utils.pas"},
    {"About.pas", "",
     "Spec: $/Sample/About.pas\\nStatus: Checked out to Marek (Version text for release 1.1) "},
    {"Main.pas",
     "message \"Would you like to check it out?\" Yes\n"
     "type q\n",
     "Spec: $/Sample/Main.pas\\nStatus: Checked out to [Developer] C:\\Work\\Sample\\Main.pas"},
    {"Notes.pas", "", ""},  // not in SourceSafe: no hint
};

TEST_F(HintE2ETest, TheEditorsPanelTellsEachStateAndADialogShowsItsHelpHint) {
  LayOut(kD3, {"--demo", "--store-login", "--user", "Developer"});
  SwitchOffTips();
  ASSERT_TRUE(win::WriteFileText("C:\\Work\\Sample\\Notes.pas", "unit Notes;\r\n\r\nend.\r\n"));
  std::string script = "start\nopen-project C:\\Work\\Sample\\Sample.dpr\n";
  for (const TPanelHint& c : kPanelHints) {
    const std::string file = std::string("C:\\Work\\Sample\\") + c.file;
    script += "open-file " + file + "\nactivate-editor " + file + "\n" + c.steps;
    script += "wait 50\nshow-hint " + file + " StatusBar #4\n";
    script += "expect-hint \"" + std::string(c.hint) + "\"\n";
  }
  script +=
      "dialog TFrmOptions\n"
      "  show-hint FrmOptions chkbSyncOnOpen\n"
      "  expect-hint \"When a project is opened, Quorvane will check if there are new files or "
      "changed files, and will let you synchronize them\"\n"
      "  result Cancel\n"
      "end\n"
      "click-menu \"S&ourceSafe|Op&tions...\"\n"
      "exit\n";
  EXPECT_EQ(Play(script), 0) << script;
}

}  // namespace
}  // namespace qrv::e2e

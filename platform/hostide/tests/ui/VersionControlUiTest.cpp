// The IDE with a version-control add-in loaded through its loader, as at a user's desk.

#include <gtest/gtest.h>

#include <cstdlib>

#include "MainWindow.h"
#include "UiFixture.h"
#include "vcl/Menus.h"

namespace hostide::testing {
namespace {

using Lines = std::vector<std::string>;

// The constructor only prepares the log variable and the add-in and leaves StartIde to the test
// body, since both must be in place before the IDE loads the add-in. The IDE runs inside the test
// process, so setenv reaches the add-in directly.
class VersionControlUi : public TUiFixture {
 protected:
  VersionControlUi() {
    log = env.Prefix() / "addin.log";
    setenv("QRV_TEST_ADDIN_LOG", log.c_str(), 1);
    env.InstallTestAddIn("D4");
  }
  ~VersionControlUi() override {
    // This runs before the base destructor, so the add-in is shut down while its log variable is
    // still set. Shutdown must bear repeated calls: a test may call it, then this destructor, then
    // the base one.
    if (windows) windows->Shutdown();
    unsetenv("QRV_TEST_ADDIN_LOG");
  }
  bool Logged(const std::string& line) {
    auto lines = ReadLines(log);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  std::filesystem::path log;
};

TEST_F(VersionControlUi, TheAddInSeesTheSplashAndTheMainWindowAtItsStart) {
  StartIde("D4");
  ASSERT_NE(Ide().VcsClient(), nullptr) << Ide().LastError();
  Lines lines = ReadLines(log);
  // Guards the four fixed indexes below.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "QRVENTRY Software\\Borland\\Delphi\\4.0");
  EXPECT_EQ(lines[1], "Splash TSplashForm visible");
  EXPECT_EQ(lines[2], "Shift up");
  EXPECT_EQ(lines[3], "Parent window");
  // The splash is gone once the IDE has started.
  for (int i = 0; i < vcl::Application()->ComponentCount(); ++i) {
    auto* form = dynamic_cast<vcl::TCustomForm*>(vcl::Application()->Components(i));
    // The splash is recognised as a form without a name. The message is built only when the check
    // fails, and then form is not null.
    EXPECT_FALSE(form && form->Name().empty()) << form->ClassName();
  }
}

TEST_F(VersionControlUi, MenuNameVerbCountsAndProjectChanges) {
  StartIde("D4");
  vcl::TMenuItem* vcs = windows->MainWindow()->VcsMenuItem();
  ASSERT_NE(vcs, nullptr);
  EXPECT_EQ(vcs->Caption(), "&TestVCS");
  EXPECT_EQ(vcs->Owner(), vcl::Application());  // where add-ins look for it
  // The menu sits in the bar before Help.
  vcl::TMenuItem* bar = windows->MainWindow()->MainMenu()->Items();
  EXPECT_EQ(bar->Items(bar->Count() - 1)->Name(), "HelpMenu");
  EXPECT_EQ(bar->Items(bar->Count() - 2), vcs);

  // Deleting the log lets the exact comparison below see only what this one click causes.
  std::filesystem::remove(log);
  bar->Find("&File")->Click();  // opening a menu of the bar
  EXPECT_EQ(ReadLines(log), (Lines{"GetVerbCount"}));
  vcs->Click();
  ASSERT_EQ(vcs->Count(), 2);  // the client's verbs
  EXPECT_EQ(vcs->Items(0)->Caption(), "Verb &1");
  EXPECT_TRUE(vcs->Items(1)->Checked());
  // Verb indexes start at 0, so the second item must run verb 1.
  vcs->Items(1)->Click();
  EXPECT_TRUE(Logged("ExecuteVerb 1"));

  std::filesystem::remove(log);
  ASSERT_TRUE(Services()->OpenProject(kProject));
  ASSERT_TRUE(Services()->CloseProject());
  // The whole sequence is compared, so extra or reordered lines fail too. Codes 3, 4 and 5 are
  // fnProjectOpening, fnProjectOpened and fnProjectClosing; the final ProjectChange has no path
  // because no project is open by then.
  EXPECT_EQ(ReadLines(log),
            (Lines{"FileNotification 3 " + std::string(kProject),
                   "FileNotification 4 " + std::string(kProject),
                   "ProjectChange " + std::string(kProject),
                   "FileNotification 5 " + std::string(kProject), "ProjectChange "}));
  windows->Shutdown();
  EXPECT_EQ(ReadLines(log).back(), "Released");
}

TEST_F(VersionControlUi, WindowsHoldingAddInObjectsGoBeforeTheAddInIsUnloaded) {
  StartIde("D4");
  ASSERT_TRUE(Services()->OpenProject(kProject));
  ASSERT_TRUE(Services()->OpenFile(kMain));
  ASSERT_TRUE(Services()->OpenFile(kTools));
  windows->Shutdown();  // the add-in's components on the editor windows run its code
  Lines lines = ReadLines(log);
  auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  // Two files were opened, so two components must be freed. The index comparison covers only the
  // first of them; "Released" being the last line covers the second.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "EditorComp freed"), 2);
  EXPECT_LT(at("EditorComp freed"), at("Released"));
  EXPECT_EQ(lines.back(), "Released");
}

TEST_F(VersionControlUi, AnEmptyMenuNameMakesNoMenu) {
  // The variable is set before the start, so the add-in finds it when loaded, and removed straight
  // after so that later tests in this process do not inherit it.
  setenv("QRV_TEST_ADDIN_MENU", "", 1);
  StartIde("D4");
  unsetenv("QRV_TEST_ADDIN_MENU");
  // A client must exist, or the missing menu would show only that the add-in had failed to load.
  EXPECT_NE(Ide().VcsClient(), nullptr);
  EXPECT_EQ(windows->MainWindow()->VcsMenuItem(), nullptr);
}

}  // namespace
}  // namespace hostide::testing

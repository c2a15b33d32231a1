// The macro scripts of platform/hostide/macros, each played by the IDE program in a fresh
// environment with the sample project and the test add-in, as at a user's desk.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "../common/TempEnvironment.h"
#include "win/Drives.h"
#include "win/Process.h"

#ifndef HOSTIDE_MACRO_DIR
#error "HOSTIDE_MACRO_DIR names the folder of the macro scripts"
#endif

namespace hostide::testing {
namespace {

using Lines = std::vector<std::string>;

// The constructor lays out the sample project and the add-in before a test body runs. Play then
// starts a separate process, so a test can judge a run only by its exit code, the add-in's log,
// the screenshots and the files left on disk.
class MacroScripts : public ::testing::Test {
 protected:
  MacroScripts() {
    env.WriteSampleProject();
    env.InstallTestAddIn("D4");
    log = env.Prefix() / "addin.log";
    shots = env.Prefix() / "shots";
  }

  // Plays a script with the IDE program; the exit code (or -1 when it did not start or end).
  int Play(const std::string& script, const std::string& host = "D4") {
    // The script name is appended to the macro folder, so callers pass a bare file name.
    std::string program = win::ToWindowsPath(BinDir() / "HostIDE.exe");
    std::string command = win::BuildCommandLine({program, "-host", host, "-macro",
                                                 std::string(HOSTIDE_MACRO_DIR) + "/" + script,
                                                 "-screenshots", shots.string()});
    win::TStartupInfo startup;
    // These variables go to the child process only; the test's own environment stays as it was.
    // The offscreen platform lets Qt run without a display.
    startup.environment["QRV_TEST_ADDIN_LOG"] = log.string();
    startup.environment["QT_QPA_PLATFORM"] = "offscreen";
    auto process = win::TProcess::Create(command, startup);
    if (!process) return -1;
    // A program that does not end in time is terminated, so that it cannot outlive the test. The
    // caller gets -1 and never sees the 99.
    if (process->Wait(120000) != win::WAIT_OBJECT_0) {
      process->Terminate(99);
      return -1;
    }
    return static_cast<int>(process->ExitCode());
  }
  bool Logged(const std::string& line) {
    // The log is read anew at each call, and a line must match as a whole: "Notify 5" alone would
    // not find "Notify 5 C:\Work\App\Main.pas".
    Lines lines = ReadLines(log);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  bool Shot(const std::string& name) {
    std::error_code ec;
    // On failure file_size returns the largest unsigned value, which is above 0, so a missing
    // picture is caught only by the check of ec.
    return std::filesystem::file_size(shots / name, ec) > 0 && !ec;
  }

  TTempEnvironment env;
  std::filesystem::path log, shots;
};

TEST_F(MacroScripts, TypingIntoAReadOnlyEditorChangesNothing) {
  env.SetReadOnly("C:\\Work\\Lib\\Tools.pas", true);
  std::string before = env.ReadFile("C:\\Work\\Lib\\Tools.pas");
  EXPECT_EQ(Play("readonly-editor.qmac"), 0);
  EXPECT_EQ(env.ReadFile("C:\\Work\\Lib\\Tools.pas"), before);
  EXPECT_TRUE(Shot("readonly-editor.png"));
}

TEST_F(MacroScripts, TypingIntoAWritableEditorChangesAndSavesIt) {
  EXPECT_EQ(Play("writable-editor.qmac"), 0);
  // The expected first line is 20 characters plus CR LF, hence 22.
  EXPECT_EQ(env.ReadFile("C:\\Work\\App\\Main.pas").substr(0, 22), "// Edited in the IDE\r\n");
  EXPECT_TRUE(Shot("editor.png"));
}

TEST_F(MacroScripts, MovingADesignedFormTellsTheAddIn) {
  EXPECT_EQ(Play("designer.qmac"), 0);
  Lines lines = ReadLines(log);
  const std::string main = "C:\\Work\\App\\Main.pas";
  // Gives the index of the first match, or lines.size() when there is none.
  auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  // The numbers are TNotifyCode values: 5 is ncFormSelected, 3 ncFormModified and 6 ncBeforeSave.
  // Both lines are asserted before their order is compared, because a missing "Notify 3" would get
  // the index past the end and let the comparison pass.
  ASSERT_TRUE(Logged("Notify 5 " + main));
  ASSERT_TRUE(Logged("Notify 3 " + main));
  EXPECT_LT(at("Notify 5 " + main), at("Notify 3 " + main));
  EXPECT_TRUE(Logged("Notify 6 " + main));  // saved
  EXPECT_TRUE(Shot("designer.png"));
}

TEST_F(MacroScripts, MainWindowWithTheAddInsMenuAndTheOpenDialogs) {
  EXPECT_EQ(Play("main-window.qmac"), 0);
  EXPECT_TRUE(Logged("GetVerbCount"));
  EXPECT_TRUE(Logged("FileNotification 1 C:\\Work\\Lib\\Tools.pas"));
  Lines lines = ReadLines(log);
  auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  // The last project closed: the client hears the change and sees no project any more.
  ASSERT_TRUE(Logged("ProjectChange "));
  // Code 5 is fnProjectClosing. The trailing blank with no path after it marks the empty project
  // name, so an earlier "ProjectChange" line that carries a path does not match.
  EXPECT_LT(at("FileNotification 5 C:\\Work\\App\\App.dpr"), at("ProjectChange "));
  EXPECT_EQ(lines.back(), "Released");
  EXPECT_TRUE(Shot("main-window.png"));
  EXPECT_TRUE(Shot("open-dialog.png"));
}

TEST_F(MacroScripts, ShiftHeldWhileTheIdeStarts) {
  EXPECT_EQ(Play("shift-start.qmac"), 0);
  EXPECT_TRUE(Logged("Shift down"));
}

TEST_F(MacroScripts, AFailedCheckEndsTheScriptWithAnError) {
  std::string script = (env.Prefix() / "failing.qmac").string();
  {
    // The inner scope closes the file, so its text is on disk before the program reads it.
    std::ofstream out(script);
    // The second step expects a read-only editor, but Main.pas is writable here, so the check
    // fails and the third step must not be reached.
    out << "open-file C:\\Work\\App\\Main.pas\nexpect-editor C:\\Work\\App\\Main.pas readonly "
           "yes\nopen-file C:\\Work\\Lib\\Tools.pas\n";
  }
  std::string program = win::ToWindowsPath(BinDir() / "HostIDE.exe");
  auto process = win::TProcess::Create(win::BuildCommandLine({program, "-macro", script}));
  ASSERT_NE(process, nullptr);
  ASSERT_EQ(process->Wait(120000), win::WAIT_OBJECT_0);
  EXPECT_EQ(process->ExitCode(), 1u);
  EXPECT_FALSE(Logged("FileNotification 1 C:\\Work\\Lib\\Tools.pas"));  // stopped at line 2
}

}  // namespace
}  // namespace hostide::testing

// End to end: the programs that the SourceSafe menu starts (SourceSafe's explorer, the help viewer,
// the update check) and the File menu's "Open From SourceSafe...", in the host IDE against the
// demo database.

#include <signal.h>

#include <cstdlib>
#include <fstream>

#include "HostIdeFixture.h"

namespace qrv::e2e {
namespace {

class ProgramsTest : public HostIdeTest {
 protected:
  // The programs the IDE started outlive it; a failed script may leave some running.
  void TearDown() override {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root_ / "env" / "windows", ec))
      if (const long pid = std::atol(entry.path().stem().c_str()); pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    HostIdeTest::TearDown();
  }
};

TEST_F(ProgramsTest, MenuCommandsStartTheirProgramsAndOpenFromSourceSafeOpensTheFile) {
  LayOutDemo(kD3);
  SwitchOffTips();
  // A newer version in the manifest that the installed QRVUpd.dat names.
  const fs::path updates = root_ / "env" / "drive_c" / "Install" / "Quorvane" / "Updates";
  fs::create_directories(updates);
  std::ofstream(updates / "QRVUpd.ini") << "[Quorvane]\nVersion=1.5\nLocation=C:\\Install\n";
  // Utils.pas is not in the working folder: opening it from SourceSafe gets it first.
  const fs::path utils = root_ / "env" / "drive_c" / "Work" / "Sample" / "Utils.pas";
  fs::permissions(utils, fs::perms::owner_write, fs::perm_options::add);
  fs::remove(utils);

  const std::string explorer = "\"Visual SourceSafe Explorer - Demo\"";
  EXPECT_EQ(Play("start\n"
                 "open-project C:\\Work\\Sample\\Sample.dpr\n"
                 // SourceSafe's explorer: started once, then brought forward.
                 "click-menu \"S&ourceSafe|Execute &SourceSafe\"\n"
                 "program-window " +
                 explorer +
                 " count 1\n"
                 "program-window " +
                 explorer +
                 " minimize\n"
                 "program-window " +
                 explorer +
                 " minimized yes\n"
                 "click-menu \"S&ourceSafe|Execute &SourceSafe\"\n"
                 "program-window " +
                 explorer +
                 " minimized no\n"
                 "wait 500\n"
                 "program-window \"Visual SourceSafe Explorer\" count 1\n"
                 "program-window " +
                 explorer +
                 " close\n"
                 "program-window \"Visual SourceSafe Explorer\" count 0\n"
                 // The user's guide in the help viewer; the update check's answer.
                 "click-menu \"S&ourceSafe|Hel&p|&Contents...\"\n"
                 "program-window \"Quorvane Help\" count 1\n"
                 "program-window \"Quorvane Help\" close\n"
                 "click-menu \"S&ourceSafe|&Web|Check &Updates...\"\n"
                 "program-window \"Quorvane Update\" count 1\n"
                 "program-window \"Quorvane Update\" close\n"
                 "program-window \"Quorvane\" count 0\n"
                 // A file chosen in "Open From Source Control Database" is got and opened.
                 "dialog \"Open From Source Control Database\"\n"
                 "  select tvProjects Sample\n"
                 "  select lbFileList Utils.pas\n"
                 "  expect-control FrmOpenFromVCS btnOpen enabled yes\n"
                 "  press btnOpen\n"
                 "end\n"
                 "click-menu \"&File|Open From SourceSafe...\"\n"
                 "expect-file C:\\Work\\Sample\\Utils.pas exists\n"
                 "expect-editor C:\\Work\\Sample\\Utils.pas readonly yes\n"
                 "exit\n"),
            0);
}

}  // namespace
}  // namespace qrv::e2e

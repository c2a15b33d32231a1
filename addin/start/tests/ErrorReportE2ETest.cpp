// End to end in the host IDE: errors raised by menu commands reach the add-in's exception handler
// through the IDE's exception event.

#include <string>

#include "addin/start/tests/HostIdeFixture.h"

namespace qrv::e2e {
namespace {

constexpr const char* kSourceSafeFolder =
    "C:\\Program Files\\Microsoft Visual Studio\\Common\\VSS\\win32\\";

// The line of the source file that holds the text (0: none).
int LineOf(const fs::path& file, const std::string& text) {
  std::ifstream source(file);
  std::string line;
  for (int n = 1; std::getline(source, line); ++n)
    if (line.find(text) != std::string::npos) return n;
  return 0;
}

// In the sample project: "Execute SourceSafe" without SourceSafe's explorer raises an
// EQRVException, which is logged with its plain address and shown by the IDE's own handler.
// "Show Differences" of a changed unit runs SS.EXE's Diff, which refuses an unknown SSLANG;
// the command runner's EVCSCmdLineException gets the add-in's report, whose details name the
// unit, line and function of the throw from the map file installed beside the library.
TEST_F(HostIdeTest, MenuCommandErrorsReachTheAddInsHandler) {
  LayOutDemo(kD3);
  SwitchOffTips();
  win::DeleteFile(std::string(kSourceSafeFolder) + "SSEXP.EXE");  // if one was built
  {
    const std::string unit = "C:\\Work\\Sample\\Main.pas";
    std::optional<std::string> text = win::ReadFileText(unit);
    ASSERT_TRUE(text);
    ASSERT_TRUE(win::SetFileAttributes(unit, win::FILE_ATTRIBUTE_NORMAL));
    ASSERT_TRUE(win::WriteFileText(unit, "{ Changed on the disk }\r\n" + *text));
  }
  const fs::path runner = fs::path(__FILE__).parent_path().parent_path().parent_path() /
                          "sourcesafe" / "QRVCommandRunner.cpp";
  const int throwLine = LineOf(runner, "throw EVCSCmdLineException(\"Fatal error occoured");
  ASSERT_NE(throwLine, 0);
  const std::string log = "\"C:\\Program Files\\Quorvane\\QRVDebug.txt\"";

  EXPECT_EQ(
      Play("start\n"
           "open-project C:\\Work\\Sample\\Sample.dpr\n"
           "message \"SSEXP.EXE' - \" OK\n"
           "click-menu \"S&ourceSafe|Execute &SourceSafe\"\n"
           "expect-file " +
           log +
           " contains \"Exception: EQRVException\\n   ==> VssD3.dll Adress:\"\n"
           "open-file C:\\Work\\Sample\\Main.pas\n"
           "activate-editor C:\\Work\\Sample\\Main.pas\n"
           "set-environment SSLANG Klingon\n"
           "dialog TFrmScanDebug\n"
           "  expect-control FrmScanDebug lblError text \"Fatal error occoured while running '" +
           kSourceSafeFolder +
           "SS.EXE\"\n"
           "  press btnDetails\n"
           "  result OK\n"
           "end\n"
           "click-menu \"S&ourceSafe|Show Di&fferences...\"\n"
           "set-environment SSLANG\n"
           "expect-file " +
           log +
           " contains \"Exception: EVCSCmdLineException\\n   ==> Unit: \"\n"
           "expect-file " +
           log + " contains \"   ==> Address Details: (Unit: QRVCommandRunner.cpp Line: " +
           std::to_string(throwLine) +
           ") Function: qrv::RunCommandLine(\"\n"
           "exit\n"),
      0);
}

}  // namespace
}  // namespace qrv::e2e

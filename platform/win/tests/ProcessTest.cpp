/*
 * Starts a real child program through Windows command lines and checks its life from creation to
 * reaping. The first word after the program tells the child what to do: exit with a code, sleep,
 * signal idle, start a child of its own or write a report. Create returns null and sets the last
 * error when a start fails, while Start raises an EOSError. An exit code is final only after Wait
 * has reported the end; before that it reads STILL_ACTIVE. Timed checks use the steady clock, so a
 * change of the system time does not disturb them.
 */
#include "win/Process.h"

#include <gmock/gmock.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "WinSysTestSupport.h"
#include "win/EnvironmentVariables.h"

namespace win::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Clock = std::chrono::steady_clock;

class ProcessTest : public WinSysTest {
 protected:
  void SetUp() override {
    WinSysTest::SetUp();
    Install("proc_child", "Tools/Child.EXE");
  }

  // The lines of a report the child wrote.
  std::string Report(const std::string& relative) { return ReadHostFile(driveC_ / relative); }

  static long ElapsedMs(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
  }
};

// The state letter of a process in /proc ('Z' for a zombie), or 0 when it is gone.
char ProcessState(pid_t pid) {
  // For a process that is gone the file does not open, the text stays empty, and the search below
  // ends in 0.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  try {
    text.assign(std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return 0;  // reaped while being read (ESRCH): gone
  }
  // The program name stands in parentheses and may itself hold blanks or a parenthesis, so the
  // last one is searched. In "12 (a b) S" it is at index 7, and the state letter is at 9.
  const auto close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}

// Polls every 10 ms until the process has left /proc. A zombie still has its entry there and does
// not count as gone, so true means that somebody collected it.
bool GoneWithin(pid_t pid, int ms) {
  for (const auto end = Clock::now() + std::chrono::milliseconds(ms); Clock::now() < end;) {
    const char state = ProcessState(pid);
    if (state == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST_F(ProcessTest, RunsAProgramByItsWindowsPathAndReadsTheExitCode) {
  // ".exe" is added and the letters are matched as Windows would.
  for (const char* line :
       {"C:\\TOOLS\\child exit 7", "\"c:\\tools\\CHILD.exe\" exit 7", "tools\\child.exe exit 7"}) {
    // The three lines cover a path without extension, a quoted path and one relative to the
    // current folder. All must resolve to the same file.
    auto process = TProcess::Create(line);
    ASSERT_TRUE(process) << line << ": error " << GetLastError();
    // The path is reported with the letters used on disk, not those of the command line.
    EXPECT_EQ(process->ProgramPath(), "C:\\Tools\\Child.EXE");
    EXPECT_GT(process->ProcessId(), 0u);
    EXPECT_EQ(process->Wait(INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(process->ExitCode(), 7u);
  }
}

TEST_F(ProcessTest, ProgramsThatCannotStart) {
  MakeFile("Tools/Text.exe", "just text");
  // The file gets execute permission so that the start fails on its content and not on access.
  fs::permissions(driveC_ / "Tools/Text.exe", fs::perms::owner_all);
  struct Case {
    const char* line;
    DWORD error;
  };
  // A missing drive gives the file code here, unlike FileExists, which reports the path code for
  // it. An empty line counts as a program not found.
  const Case cases[] = {
      {"C:\\Tools\\Missing.exe", ERROR_FILE_NOT_FOUND},
      {"Q:\\Tools\\Child.exe", ERROR_FILE_NOT_FOUND},
      {"C:\\Tools\\Text.exe", ERROR_BAD_EXE_FORMAT},
      {"", ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TProcess::Create(c.line), nullptr) << c.line;
    EXPECT_EQ(GetLastError(), c.error) << c.line;
  }
  TStartupInfo startup;
  // The program itself exists, so the error has to come from the folder it should start in.
  startup.currentDirectory = "C:\\NoSuchFolder";
  EXPECT_EQ(TProcess::Create("C:\\Tools\\Child.exe exit 0", startup), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
  try {
    TProcess::Start("C:\\Tools\\Missing.exe /x");
    FAIL() << "no error";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.ErrorCode(), ERROR_FILE_NOT_FOUND);
    // The message names the program alone, without its argument /x.
    EXPECT_EQ(error.Message(),
              "Can not run 'C:\\Tools\\Missing.exe' - The system cannot find the file specified.");
  }
}

TEST_F(ProcessTest, ChildOutlivingItsTimeOutIsTerminatedWithTheRequestedCode) {
  auto process = TProcess::Start("C:\\Tools\\Child.exe sleep 20000");
  EXPECT_EQ(process->ExitCode(), STILL_ACTIVE);
  EXPECT_EQ(process->Wait(200), WAIT_TIMEOUT);
  ASSERT_TRUE(process->Terminate(50));
  // A wait of zero leaves no time for the child to end, so Terminate must return only when the end
  // can already be seen.
  EXPECT_EQ(process->Wait(0), WAIT_OBJECT_0);
  EXPECT_EQ(process->ExitCode(), 50u);
  EXPECT_FALSE(process->Terminate(1));  // already ended: the code stays
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(process->ExitCode(), 50u);
}

TEST_F(ProcessTest, TerminateEndsWhatTheChildStarted) {
  // The child starts a process of its own, whose id is read from the file. The test waits up to
  // ten seconds for that file to appear.
  auto process = TProcess::Start("C:\\Tools\\Child.exe family C:\\grandchild.txt 20000");
  const auto start = Clock::now();
  while (!fs::exists(driveC_ / "grandchild.txt") && ElapsedMs(start) < 10000)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const pid_t grandchild = std::atoi(Report("grandchild.txt").c_str());
  // Text that is no number gives 0, and the test stops here rather than look up a meaningless
  // process.
  ASSERT_GT(grandchild, 0);
  ASSERT_TRUE(process->Terminate(3));
  // Killed; a zombie until whoever adopted it collects it.
  const auto killed = Clock::now();
  char state = ProcessState(grandchild);
  while (state != 0 && state != 'Z' && ElapsedMs(killed) < 5000) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    state = ProcessState(grandchild);
  }
  EXPECT_TRUE(state == 0 || state == 'Z') << state;
}

TEST_F(ProcessTest, WaitUntilIdle) {
  // Signals after 300 ms, then keeps running.
  auto idle = TProcess::Start("C:\\Tools\\Child.exe idle 300 20000");
  const auto start = Clock::now();
  EXPECT_EQ(idle->WaitForInputIdle(20000), 0u);
  // The limit is below the 300 ms of the child because the clock starts after the launch, when
  // part of that time may have passed.
  EXPECT_GE(ElapsedMs(start), 250);
  EXPECT_EQ(idle->ExitCode(), STILL_ACTIVE);
  EXPECT_EQ(idle->WaitForInputIdle(0), 0u);  // once idle, always idle

  // Never signals: the wait runs out while the child still runs.
  auto never = TProcess::Start("C:\\Tools\\Child.exe sleep 20000");
  const auto waited = Clock::now();
  EXPECT_EQ(never->WaitForInputIdle(300), WAIT_TIMEOUT);
  EXPECT_GE(ElapsedMs(waited), 250);
  EXPECT_EQ(never->ExitCode(), STILL_ACTIVE);

  // A child that ends counts as idle.
  auto ends = TProcess::Start("C:\\Tools\\Child.exe exit 4");
  // The child ends without having signalled; a caller waiting for idle must not hang or time out
  // on it. The exit code is still available afterwards.
  EXPECT_EQ(ends->WaitForInputIdle(20000), 0u);
  EXPECT_EQ(ends->Wait(20000), WAIT_OBJECT_0);
  EXPECT_EQ(ends->ExitCode(), 4u);

  // Both children would sleep on for up to 20 seconds, so they are ended here.
  idle->Terminate(0);
  never->Terminate(0);
}

TEST_F(ProcessTest, EnvironmentFolderAndShowStateReachTheChild) {
  ASSERT_TRUE(SetEnvironmentVariable("QRV_TEST_INHERITED", "from parent"));
  ASSERT_TRUE(SetEnvironmentVariable("QRV_TEST_REMOVED", "x"));
  ForceDirectories("C:\\Work\\App");
  ASSERT_TRUE(SetCurrentDir("C:\\Work"));
  auto first = TProcess::Start(
      "C:\\Tools\\Child.exe report C:\\r1.txt QRV_TEST_INHERITED QRV_SHOW QRV_IDLE_FD");
  ASSERT_EQ(first->Wait(20000), WAIT_OBJECT_0);
  // Exit code 0 after the wait shows that the report was completed before it is read.
  ASSERT_EQ(first->ExitCode(), 0u);
  const std::string report = Report("r1.txt");
  EXPECT_THAT(report, HasSubstr("cwd=C:\\Work\n"));
  EXPECT_THAT(report, HasSubstr("QRV_TEST_INHERITED=from parent\n"));
  // No start information was passed, so this is the default show state.
  EXPECT_THAT(report, HasSubstr("QRV_SHOW=normal\n"));
  EXPECT_THAT(report, HasSubstr("arg=C:\\Tools\\Child.exe\narg=report\narg=C:\\r1.txt\n"));

  TStartupInfo startup;
  startup.currentDirectory = "c:\\work\\app";
  startup.showWindow = SW_HIDE;
  startup.highPriority = true;
  // An empty value removes the variable for the child alone; the parent still has it set. Other
  // variables are inherited unless named here.
  startup.environment["qrv_test_removed"] = std::nullopt;  // names compare without case
  startup.environment["QRV_TEST_ADDED"] = "a b";
  auto second = TProcess::Start(
      "C:\\Tools\\Child.exe report \"C:\\r 2.txt\" QRV_TEST_REMOVED QRV_TEST_ADDED QRV_SHOW",
      startup);
  ASSERT_EQ(second->Wait(20000), WAIT_OBJECT_0);
  ASSERT_EQ(second->ExitCode(), 0u);
  const std::string report2 = Report("r 2.txt");
  // The folder was given in small letters, but the child sees it as spelled on disk.
  EXPECT_THAT(report2, HasSubstr("cwd=C:\\Work\\App\n"));
  EXPECT_THAT(report2, HasSubstr("QRV_TEST_REMOVED=<unset>\n"));
  EXPECT_THAT(report2, HasSubstr("QRV_TEST_ADDED=a b\n"));
  EXPECT_THAT(report2, HasSubstr("QRV_SHOW=hidden\n"));
  // The quotes keep the blank inside one argument and are not part of what the child receives.
  EXPECT_THAT(report2, HasSubstr("arg=C:\\r 2.txt\n"));
  // These were set in the test process itself, so they are taken out again for later tests.
  SetEnvironmentVariable("QRV_TEST_INHERITED", std::nullopt);
  SetEnvironmentVariable("QRV_TEST_REMOVED", std::nullopt);
}

TEST_F(ProcessTest, UnquotedProgramPathsWithBlanksAreTriedAtEachBlank) {
  Install("proc_child", "Program Files/Tool/Child.exe");
  // Without quotes the end of the program name is unclear. "C:\Program" does not exist, so the
  // name is extended to the next blank, giving "C:\Program Files\Tool\Child", which is found with
  // ".exe" added.
  auto process = TProcess::Create("C:\\Program Files\\Tool\\Child report C:\\r.txt");
  ASSERT_TRUE(process) << GetLastError();
  EXPECT_EQ(process->ProgramPath(), "C:\\Program Files\\Tool\\Child.exe");
  EXPECT_EQ(process->Wait(20000), WAIT_OBJECT_0);
  // The program splits the line as Windows programs do, so its first argument is
  // "Files\Tool\Child" and it refuses the command.
  EXPECT_EQ(process->ExitCode(), 2u);
}

TEST_F(ProcessTest, ReleasedChildrenAreReapedWhenTheyEnd) {
  // Kept outside the block because the process object is destroyed at its end, while the child
  // sleeps on for 200 ms.
  pid_t pid;
  {
    auto process = TProcess::Start("C:\\Tools\\Child.exe sleep 200");
    pid = static_cast<pid_t>(process->ProcessId());
  }
  EXPECT_NE(ProcessState(pid), 0);  // still running after the release
  // Nobody waits through the object any more, so an ended child would stay a zombie and fail this
  // check unless the library collects it.
  EXPECT_TRUE(GoneWithin(pid, 10000)) << "state " << ProcessState(pid);
}

}  // namespace
}  // namespace win::testing

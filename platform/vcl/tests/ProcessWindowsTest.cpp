// Windows of other programs of the same environment: two real processes, one asking the other.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "vcl/Forms.h"
#include "vcl/Messages.h"
#include "vcl/Windows.h"
#include "win/Drives.h"
#include "win/Environment.h"
#include "win/Process.h"

namespace vcl {
namespace {

namespace fs = std::filesystem;

class ProcessWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    previous_ = win::EnvironmentPrefix();
    prefix_ = fs::temp_directory_path() /
              ("vcl-windows-" + std::to_string(win::GetCurrentProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(prefix_);
    fs::create_directories(prefix_);
    win::SetEnvironmentPrefix(prefix_);
  }
  void TearDown() override {
    for (auto& child : children_)
      if (child->ExitCode() == win::STILL_ACTIVE) child->Terminate(1);
    win::SetEnvironmentPrefix(previous_);
    fs::remove_all(prefix_);
  }

  win::TProcess* Start(const std::string& title) {
    const std::string line =
        "\"" + win::ToWindowsPath(fs::path(VCL_WINDOW_CHILD)) + "\" \"" + title + "\"";
    auto process = win::TProcess::Create(line);
    EXPECT_NE(process, nullptr) << line;
    if (!process) return nullptr;
    EXPECT_EQ(process->WaitForInputIdle(10000), 0u);
    children_.push_back(std::move(process));
    return children_.back().get();
  }

  static HWND Find(const std::string& title) {
    HWND found = nullptr;
    EnumWindows([&](HWND h) {
      if (GetWindowText(h) != title) return true;
      found = h;
      return false;
    });
    return found;
  }

  fs::path previous_, prefix_;
  std::vector<std::unique_ptr<win::TProcess>> children_;
};

TEST_F(ProcessWindowsTest, AnotherProgramsWindowIsFoundRestoredAndClosed) {
  TForm own(nullptr);
  own.SetCaption("Own Window");
  own.Show();
  win::TProcess* child = Start("Explorer - One");
  ASSERT_NE(child, nullptr);

  HWND window = Find("Explorer - One");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Find("Own Window"), own.Handle());  // this program's own windows come too
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_FALSE(IsIconic(window));
  EXPECT_FALSE(IsWindow(window));  // not a window of this program: nothing here to dereference

  // The owner does what it is asked before it answers.
  EXPECT_TRUE(ShowWindow(window, SW_SHOWMINIMIZED));
  EXPECT_TRUE(IsIconic(window));
  EXPECT_TRUE(ShowWindow(window, SW_RESTORE));
  EXPECT_FALSE(IsIconic(window));
  EXPECT_TRUE(BringWindowToTop(window));
  EXPECT_EQ(Find("Explorer - One"), window);  // the same handle every time

  EXPECT_FALSE(PostMessage(window, WM_SETTEXT, 0, 0));  // only closing is passed on
  EXPECT_TRUE(PostMessage(window, WM_CLOSE, 0, 0));
  EXPECT_EQ(child->Wait(10000), win::WAIT_OBJECT_0);
  EXPECT_EQ(child->ExitCode(), 0u);
  EXPECT_EQ(Find("Explorer - One"), nullptr);
  EXPECT_EQ(GetWindowText(window), "");
  EXPECT_FALSE(ShowWindow(window, SW_RESTORE));
}

TEST_F(ProcessWindowsTest, AKilledProgramLeavesNothingThatIsActedOn) {
  win::TProcess* first = Start("Explorer - Killed");
  win::TProcess* second = Start("Explorer - Alive");
  ASSERT_TRUE(first && second);
  HWND killed = Find("Explorer - Killed");
  ASSERT_NE(killed, nullptr);
  ASSERT_TRUE(first->Terminate(9));  // no chance to remove its entry
  first->Wait(10000);
  const fs::path entry = prefix_ / "windows" / (std::to_string(first->ProcessId()) + ".txt");
  EXPECT_TRUE(fs::exists(entry));

  EXPECT_EQ(Find("Explorer - Killed"), nullptr);
  EXPECT_FALSE(fs::exists(entry));  // the stale entry is cleared by whoever reads it
  EXPECT_FALSE(ShowWindow(killed, SW_RESTORE));
  EXPECT_FALSE(BringWindowToTop(killed));
  EXPECT_NE(Find("Explorer - Alive"), nullptr);
}

}  // namespace
}  // namespace vcl

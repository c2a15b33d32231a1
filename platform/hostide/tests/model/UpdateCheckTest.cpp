// QRVUpd.exe, Quorvane's update check, run as the add-in runs it: a window only when there is
// something to tell (or when asked), a clear failure for a missing or broken manifest.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "../common/TempEnvironment.h"
#include "win/Drives.h"
#include "win/Process.h"

namespace hostide::testing {
namespace {

namespace fs = std::filesystem;

// Runs the update program once for each row of a table, in a fresh environment holding the
// settings and manifest that the row gives. A row expects either an exit code or a window that
// stays open; the second is recognised by the process still running after a short wait.
constexpr const char* kFolder = "C:\\Program Files\\Quorvane";
constexpr const char* kCurrent = "[Quorvane]\r\nVersion=1.4\r\n";
// Version parts compare as numbers: 10 is more than 4, although "1.10" sorts before "1.4" as text.
constexpr const char* kNewer = "[Quorvane]\r\nVersion=1.10\r\nLocation=\\\\server\\Quorvane\r\n";
constexpr const char* kBroken = "[Quorvane]\r\nVersion=1.x\r\n";
// Lies outside the exit codes 0, 1 and 2 that the table uses.
constexpr int kWindow = -1;  // the program stays with its window open

struct TCase {
  const char* name;
  const char* settings;  // QRVUpd.dat; nullptr: none
  const char* manifest;  // C:\Updates\QRVUpd.ini; nullptr: none
  const char* arguments;
  int expected;  // the exit code, or kWindow
};

// Quiet turns a failure into exit code 2 and no news into 0; without it both open a window.
// Manifest may name the file or its folder, and an unknown third argument gives 1.
const TCase kCases[] = {
    {"CurrentQuiet", "[Update]\r\nManifest=C:\\Updates\\QRVUpd.ini\r\n", kCurrent,
     "Delphi\\3.0 42 Quiet", 0},
    {"CurrentAsked", "[Update]\r\nManifest=C:\\Updates\\QRVUpd.ini\r\n", kCurrent, "Delphi\\3.0 42",
     kWindow},
    {"NewerQuietInAFolder", "[Update]\r\nManifest=C:\\Updates\r\n", kNewer, "Delphi\\3.0 42 Quiet",
     kWindow},
    {"MissingManifestQuiet", "[Update]\r\nManifest=C:\\Nowhere\r\n", nullptr,
     "Delphi\\3.0 42 Quiet", 2},
    {"MissingManifestAsked", "[Update]\r\nManifest=C:\\Nowhere\r\n", nullptr, "Delphi\\3.0 42",
     kWindow},
    {"BrokenManifestQuiet", "[Update]\r\nManifest=C:\\Updates\r\n", kBroken, "Delphi\\3.0 42 Quiet",
     2},
    {"NoSettingsQuiet", nullptr, kNewer, "Delphi\\3.0 42 Quiet", 2},
    {"WrongArguments", "[Update]\r\nManifest=C:\\Updates\r\n", kNewer, "Delphi\\3.0 42 Loud", 1},
};

// GoogleTest finds this by its name and prints the case's name for the parameter in its messages.
void PrintTo(const TCase& c, std::ostream* out) { *out << c.name; }

class UpdateCheckTest : public ::testing::TestWithParam<TCase> {};

TEST_P(UpdateCheckTest, TellsOnlyWhatThereIsToTell) {
  const TCase& c = GetParam();
  TTempEnvironment environment;
  const fs::path folder = win::HostPathOf(kFolder);
  fs::create_directories(folder);
  // The program is copied into the folder where its settings file is written next, so that the two
  // lie side by side.
  fs::copy_file(BinDir() / "QRVUpd.exe", folder / "QRVUpd.exe");
  if (c.settings) environment.WriteFile(std::string(kFolder) + "\\QRVUpd.dat", c.settings);
  if (c.manifest) environment.WriteFile("C:\\Updates\\QRVUpd.ini", c.manifest);

  auto process =
      win::TProcess::Create("\"" + std::string(kFolder) + "\\QRVUpd.exe\" " + c.arguments);
  ASSERT_NE(process, nullptr);
  ASSERT_EQ(process->WaitForInputIdle(30000), 0u);
  if (c.expected == kWindow) {
    EXPECT_EQ(process->Wait(500), win::WAIT_TIMEOUT) << "no window stays open";
    // The window would wait for a user, so the test ends the process itself.
    process->Terminate(0);
    return;
  }
  ASSERT_EQ(process->Wait(30000), win::WAIT_OBJECT_0);
  // Rows with kWindow have returned above, so the cast never sees -1.
  EXPECT_EQ(process->ExitCode(), static_cast<win::DWORD>(c.expected));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateCheckTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hostide::testing

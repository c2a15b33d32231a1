#pragma once
// A fresh Windows environment per test, for end-to-end tests:
//
//   TEST(Checkout, ...) {
//     winenv::TestEnvironment env;                 // laid out in a new temporary folder
//     auto ss = win::TProcess::Start(win::BuildCommandLine({env.SSExe(), "Dir"}),
//                                    env.LoginStartup());
//     ...
//   }                                              // removed again
//
// Making one lays it out (winenv::LayOutEnvironment) with the programs of the build (QRV_BIN_DIR,
// else the test program's own folder) and points this process at it; destroying it points the
// process back where it was and removes the folder. Several may live side by side; the one made or
// activated last is the one the process uses. The prefix is process-wide state (QRV_PREFIX and the
// current folder): use the helper from one thread, as GoogleTest runs a test.
//
// In a fixture: a member `winenv::TestEnvironment env_{options};` gives every test its own.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "win/Process.h"
#include "winenv/Layout.h"

namespace winenv {

class TestEnvironment {
 public:
  // What a test gets unless it asks otherwise: the default layout with cheap password hashes
  // (logins in tests stay fast; the stored format is the same).
  static TLayoutOptions DefaultOptions();
  // The same without a host IDE.
  static TLayoutOptions OptionsWithoutHost();

  TestEnvironment();
  explicit TestEnvironment(const TLayoutOptions& options);
  ~TestEnvironment();
  TestEnvironment(const TestEnvironment&) = delete;
  TestEnvironment& operator=(const TestEnvironment&) = delete;

  // Points this process (and the programs it starts from now on) at this environment.
  void Activate();
  bool IsActive() const;

  const std::filesystem::path& Prefix() const { return report_.prefix; }
  const TLayoutReport& Report() const { return report_; }
  // The environment's SourceSafe user and that user's password in a database ("Common", "Demo").
  const std::string& User() const { return report_.user; }
  std::string Password(const std::string& database, const std::string& user) const;

  // Windows paths of its programs and places.
  std::string SourceSafeFolder() const;
  std::string SSExe() const;
  std::string SSAPI() const;
  std::string HostIde() const { return report_.hostProgram; }  // empty when not placed
  std::string CurrentDatabaseIni() const { return report_.currentDatabaseIni; }

  // How to start a program as the environment's user logged in to SourceSafe: SSUSER, SSPWD and
  // SSDIR for the database (the current one by default), and QRV_USERNAME for Windows.
  win::TStartupInfo LoginStartup(const std::string& database = {}) const;

  // The host path of a Windows path of this environment, whichever environment is active.
  std::filesystem::path HostPath(const std::string& windowsPath) const;
  // Files by Windows path in this environment (folders are created; the content is kept as given).
  void WriteFile(const std::string& windowsPath, const std::string& content) const;
  std::optional<std::string> ReadFile(const std::string& windowsPath) const;

  // The build's binary folder.
  static std::filesystem::path BinDir();

 private:
  std::filesystem::path root_;  // the temporary folder; the prefix is inside it
  TLayoutReport report_;
  std::optional<std::string> savedPrefix_;
  std::string savedCurrentDir_;
};

}  // namespace winenv

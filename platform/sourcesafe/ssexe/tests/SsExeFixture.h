#pragma once
// A fresh Windows environment in a temp folder (C: is its drive_c), a runner for the real SS.EXE
// as a child process with its output captured, and a SourceSafe database made for the tests with
// cheap password hashing so that every run's login stays fast.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sstest {

namespace fs = std::filesystem;

struct TRun {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

class SsExeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs SS.EXE with the arguments (argv, no shell) in the folder C:\Work, with the environment
  // of this process plus the login of this fixture (after CreateDatabase) and `env` on top; a
  // nullopt value removes a variable.
  TRun SS(const std::vector<std::string>& args,
          const std::map<std::string, std::optional<std::string>>& env = {});
  // Starts SS.EXE as SS() does (output to files in the test folder) and gives its process id.
  pid_t StartSS(const std::vector<std::string>& args,
                const std::map<std::string, std::optional<std::string>>& env = {});

  // Runs SS.EXE as the add-in does: one Windows command line (the program quoted, then the
  // arguments) through the platform's process functions, in C:\Work, with the fixture's login in
  // the environment; returns the exit code.
  int RunWindowsCommandLine(const std::string& arguments);

  // Makes C:\VSS a database with Admin (password "admin") and sets SSDIR, SSUSER and SSPWD for
  // the runs that follow.
  void CreateDatabase();

  fs::path Host(const std::string& windowsPath) const;
  void WriteFile(const std::string& windowsPath, std::string_view text) const;
  std::string ReadFile(const std::string& windowsPath) const;
  bool FileExists(const std::string& windowsPath) const;

  fs::path root_;
  std::map<std::string, std::optional<std::string>> login_;
};

// The path of the SS.EXE under test (QRV_BIN_DIR).
fs::path SsExePath();

}  // namespace sstest

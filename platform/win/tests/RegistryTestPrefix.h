#pragma once
// Shared by the registry and data protection tests: a private environment prefix per test, the
// helper programs, and reading hive files directly.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "win/Environment.h"

extern char** environ;

namespace win::testing {

// Points the registry and the key files at a fresh temporary folder and restores the environment
// afterwards.
class TempPrefixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* prefix = std::getenv("QRV_PREFIX")) savedPrefix_ = prefix;
    if (const char* user = std::getenv("QRV_USERNAME")) savedUser_ = user;
    std::string pattern = (std::filesystem::temp_directory_path() / "qrv-winreg-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    prefix_ = pattern;
    SetEnvironmentPrefix(prefix_);
  }

  void TearDown() override {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(prefix_, ignored))
      if (entry.is_directory(ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(prefix_, ignored);
    if (savedPrefix_.empty())
      ::unsetenv("QRV_PREFIX");
    else
      ::setenv("QRV_PREFIX", savedPrefix_.c_str(), 1);
    if (savedUser_.empty())
      ::unsetenv("QRV_USERNAME");
    else
      ::setenv("QRV_USERNAME", savedUser_.c_str(), 1);
  }

  std::filesystem::path HivePath(const std::string& root = "HKEY_CURRENT_USER") const {
    return prefix_ / "registry" / (root + ".reg");
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }

  std::filesystem::path prefix_;

 private:
  std::string savedPrefix_, savedUser_;
};

// A helper program from tests/helpers, in QRV_BIN_DIR (set by ctest) or beside this test.
inline std::string HelperPath(const std::string& name) {
  if (const char* dir = std::getenv("QRV_BIN_DIR"); dir && *dir)
    return (std::filesystem::path(dir) / name).string();
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// A started helper whose standard input and output are pipes to the test.
struct Child {
  pid_t pid = -1;
  int input = -1;   // the child's stdin
  int output = -1;  // the child's stdout
};

inline Child StartHelper(const std::string& name, const std::vector<std::string>& args) {
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  const std::string path = HelperPath(name);
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  Child child;
  if (::posix_spawn(&child.pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0)
    child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  child.input = in[1];
  child.output = out[0];
  return child;
}

// Reads the child's output up to the end of the first line (or of the output).
inline std::string ReadLine(const Child& child) {
  std::string line;
  char c;
  while (::read(child.output, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// Waits for the child; its exit code, or 128 + signal.
inline int Wait(Child& child) {
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  if (child.input >= 0) ::close(child.input);
  if (child.output >= 0) ::close(child.output);
  child = Child{};
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace win::testing

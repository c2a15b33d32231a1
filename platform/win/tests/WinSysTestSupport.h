#pragma once
// Shared by the drives, files, process and module tests: a private environment prefix per test
// with drive C: under it, and the helper programs copied onto that drive.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "win/Environment.h"
#include "win/Files.h"

namespace win::testing {

class WinSysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* prefix = std::getenv("QRV_PREFIX")) savedPrefix_ = prefix;
    std::string pattern = (std::filesystem::temp_directory_path() / "qrv-winsys-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    prefix_ = pattern;
    driveC_ = prefix_ / "drive_c";
    std::filesystem::create_directories(driveC_);
    SetEnvironmentPrefix(prefix_);
    ASSERT_TRUE(SetCurrentDir("C:\\"));
  }

  void TearDown() override {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(prefix_, ignored))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(prefix_, ignored);
    if (savedPrefix_.empty())
      ::unsetenv("QRV_PREFIX");
    else
      ::setenv("QRV_PREFIX", savedPrefix_.c_str(), 1);
  }

  // Writes a host file below drive C:, creating its folders.
  std::filesystem::path MakeFile(const std::string& relative, const std::string& text = "x") {
    const std::filesystem::path path = driveC_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  static std::string ReadHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // A helper program or library built beside the tests (QRV_BIN_DIR, else this test's folder).
  static std::filesystem::path BuiltFile(const std::string& name) {
    if (const char* dir = std::getenv("QRV_BIN_DIR"); dir && *dir)
      return std::filesystem::path(dir) / name;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
  }

  // Copies a built file onto drive C: under the given relative host path.
  std::filesystem::path Install(const std::string& builtName, const std::string& relative) {
    const std::filesystem::path target = driveC_ / relative;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(BuiltFile(builtName), target,
                               std::filesystem::copy_options::overwrite_existing);
    return target;
  }

  std::filesystem::path prefix_;
  std::filesystem::path driveC_;

 private:
  std::string savedPrefix_;
};

}  // namespace win::testing

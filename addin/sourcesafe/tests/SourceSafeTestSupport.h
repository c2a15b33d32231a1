#pragma once
// Shared by the SourceSafe access tests: each test runs in a Windows environment of its own (a
// fresh prefix with its own drive C: and registry) with a fresh singleton registry. On request it
// installs SourceSafe there as its installation would (SS.EXE and SSAPI.DLL from the build, the
// automation server registered by its own DllRegisterServer), makes a database with SS.EXE MkSS
// and logs this process in to it through the environment (SSUSER, SSPWD, SSDIR), as the login does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "addin/core/Singleton.h"
#include "rtl/Paths.h"
#include "ssapi/Activation.h"
#include "ssapi/SourceSafe.h"
#include "win/Drives.h"
#include "win/Environment.h"
#include "win/EnvironmentVariables.h"
#include "win/Files.h"
#include "win/Module.h"
#include "win/Process.h"

namespace qrv::testing {

class SourceSafeTest : public ::testing::Test {
 protected:
  static constexpr const char* kSourceSafeFolder = "C:\\VSS\\win32";
  static constexpr const char* kSSExe = "C:\\VSS\\win32\\SS.EXE";
  static constexpr const char* kDatabaseFolder = "C:\\VSS\\Data";
  static constexpr const char* kAdminPassword = "secret";
  // Where tests put a copy of the child process program.
  static constexpr const char* kChild = "C:\\Program Files\\Test Tools\\Child.exe";

  void SetUp() override {
    for (const char* name : {"QRV_PREFIX", "SSUSER", "SSPWD", "SSDIR"})
      saved_[name] = win::GetEnvironmentVariable(name);
    savedCurrentDir_ = win::GetCurrentDir();
    std::random_device random;
    prefix_ = std::filesystem::temp_directory_path() /
              ("qrv-ss-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(prefix_);
    win::SetEnvironmentPrefix(prefix_);
    ASSERT_TRUE(win::ForceDirectories("C:\\Work"));
    DestroySingletonRegistry();
  }

  void TearDown() override {
    database_.reset();
    DestroySingletonRegistry();
    // Servers loaded from this environment go before its folder does.
    ssapi::FreeUnusedLibraries();
    win::SetCurrentDir(savedCurrentDir_);
    for (const auto& [name, value] : saved_) win::SetEnvironmentVariable(name, value);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(prefix_, ignored))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(prefix_, ignored);
  }

  static std::filesystem::path BinDir() {
    const char* dir = std::getenv("QRV_BIN_DIR");
    return dir && *dir ? std::filesystem::path(dir)
                       : std::filesystem::read_symlink("/proc/self/exe").parent_path();
  }

  // Copies a program of the build into this environment under a Windows path.
  static void Install(const std::string& built, const std::string& windowsPath) {
    const std::filesystem::path source = BinDir() / built;
    ASSERT_TRUE(std::filesystem::exists(source)) << source << " is not built";
    ASSERT_TRUE(win::ForceDirectories(rtl::ExtractFileDir(windowsPath)));
    const std::filesystem::path target = win::ToHostPath(windowsPath);
    std::filesystem::copy_file(source, target);
    std::filesystem::permissions(target, std::filesystem::status(source).permissions());
  }

  // SourceSafe with a database; this process is logged in to it as Admin.
  void InstallSourceSafe() {
    Install("SS.EXE", kSSExe);
    Install("SSAPI.DLL", std::string(kSourceSafeFolder) + "\\SSAPI.DLL");
    win::HMODULE library = win::LoadLibrary(std::string(kSourceSafeFolder) + "\\SSAPI.DLL");
    ASSERT_NE(library, nullptr);
    auto registerServer = reinterpret_cast<ssapi::DllRegisterServerProc>(
        win::GetProcAddress(library, "DllRegisterServer"));
    ASSERT_NE(registerServer, nullptr);
    ASSERT_EQ(registerServer(), ssapi::S_OK);
    win::FreeLibrary(library);

    auto mkss = win::TProcess::Create(
        win::BuildCommandLine({kSSExe, "MkSS", kDatabaseFolder, kAdminPassword}));
    ASSERT_NE(mkss, nullptr);
    ASSERT_EQ(mkss->Wait(60000), win::WAIT_OBJECT_0);
    ASSERT_EQ(mkss->ExitCode(), 0u);
    win::SetEnvironmentVariable("SSUSER", "Admin");
    win::SetEnvironmentVariable("SSPWD", kAdminPassword);
    win::SetEnvironmentVariable("SSDIR", kDatabaseFolder);
  }

  // The database, opened through the automation server (once per test).
  ssapi::IVSSDatabase& Database() {
    if (!database_) {
      database_ = ssapi::CreateVSSDatabase();
      database_->Open(std::string(kDatabaseFolder) + "\\srcsafe.ini", "Admin", kAdminPassword);
    }
    return *database_;
  }

  std::filesystem::path prefix_;

 private:
  std::map<std::string, std::optional<std::string>> saved_;
  std::string savedCurrentDir_;
  ssapi::ComPtr<ssapi::IVSSDatabase> database_;
};

}  // namespace qrv::testing

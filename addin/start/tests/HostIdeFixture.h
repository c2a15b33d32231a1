// The end-to-end fixture: a fresh Windows environment laid out by the winenv program with the
// add-in installed as the installer would (files in the add-in's folder, the loader registered
// with the IDE, the library named under the add-in's key), and the host IDE program playing a
// macro script against it, failing on the first step that does not hold.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "win/Drives.h"
#include "win/Environment.h"
#include "win/EnvironmentVariables.h"
#include "win/Files.h"
#include "win/Process.h"
#include "win/Registry.h"
#include "winenv/EnvironmentFiles.h"
#include "winenv/Locations.h"

namespace qrv::e2e {

namespace fs = std::filesystem;

struct THost {
  const char* id;      // the IDE program's -host and the libraries' suffix
  const char* winenv;  // winenv's --host
  const char* ideKey;  // under Software\Borland and under the add-in's root
};
// How GoogleTest names a host in test names and messages.
inline void PrintTo(const THost& host, std::ostream* out) { *out << host.id; }

inline constexpr THost kD3{"D3", "delphi3", "Delphi\\3.0"};
inline constexpr THost kD4{"D4", "delphi4", "Delphi\\4.0"};
inline constexpr THost kB4{"B4", "cbuilder4", "C++Builder\\4.0"};

inline fs::path BinDir() {
  const char* dir = std::getenv("QRV_BIN_DIR");
  return dir ? fs::path(dir) : fs::current_path();
}

// Runs a command line and gives its exit code (-1: did not start or did not end in time).
inline int RunProgram(const std::vector<std::string>& arguments) {
  auto process = win::TProcess::Create(win::BuildCommandLine(arguments));
  if (!process) return -1;
  if (process->Wait(180000) != win::WAIT_OBJECT_0) {
    process->Terminate(99);
    return -1;
  }
  return static_cast<int>(process->ExitCode());
}

class HostIdeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPrefix_ = win::GetEnvironmentVariable("QRV_PREFIX");
    std::random_device random;
    root_ = fs::temp_directory_path() /
            ("qrv-e2e-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(root_);
  }

  void TearDown() override {
    win::SetEnvironmentVariable("QRV_PREFIX", savedPrefix_);
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root_, ec))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  // A fresh environment for the host, with the add-in installed for it; this process points at
  // it afterwards.
  // options: what else winenv lays out (default: no SourceSafe at all).
  void LayOut(const THost& host, std::vector<std::string> options = {"--no-sourcesafe"}) {
    host_ = &host;
    // Programs are found by Windows rules, which want an extension.
    fs::create_symlink(BinDir() / "winenv", root_ / "winenv.exe");
    std::vector<std::string> command{win::ToWindowsPath(root_ / "winenv.exe"),
                                     "init",
                                     (root_ / "env").string(),
                                     "--host",
                                     host.winenv,
                                     "--addin",
                                     "--bin",
                                     BinDir().string()};
    command.insert(command.end(), options.begin(), options.end());
    ASSERT_EQ(RunProgram(command), 0);
    win::SetEnvironmentPrefix(root_ / "env");
  }

  // The same with the demo database, the sample project fetched into C:\Work\Sample and the
  // user's login stored, as the demo lays it out.
  void LayOutDemo(const THost& host) {
    host_ = &host;
    fs::create_symlink(BinDir() / "winenv", root_ / "winenv.exe");
    ASSERT_EQ(RunProgram({win::ToWindowsPath(root_ / "winenv.exe"), "init",
                          (root_ / "env").string(), "--host", host.winenv, "--addin", "--demo",
                          "--store-login", "--bin", BinDir().string()}),
              0);
    win::SetEnvironmentPrefix(root_ / "env");
  }

  // SourceSafe's command-line program in the laid-out environment.
  static std::string SSExe() {
    return std::string(winenv::kSourceSafeFolder) + "\\" + winenv::kSourceSafeProgramFile;
  }

  // A demo account's password, as winenv recorded the accounts it made.
  std::string DemoPassword(const std::string& user) const {
    for (const winenv::TAccount& account : winenv::ReadAccounts(root_ / "env"))
      if (account.database == winenv::kDemoDatabaseName && account.user == user)
        return account.password;
    ADD_FAILURE() << "no demo account " << user;
    return "";
  }

  // SS.EXE run from this process as a demo user against the demo database; its exit code (-1:
  // did not start or did not end in time). Arguments: the command line after the program.
  int RunSSAs(const std::string& user, const std::string& arguments) const {
    win::TStartupInfo startup;
    startup.environment["SSUSER"] = user;
    startup.environment["SSPWD"] = DemoPassword(user);
    startup.environment["SSDIR"] = winenv::kDemoDatabaseFolder;
    auto process = win::TProcess::Create("\"" + SSExe() + "\" " + arguments, startup);
    if (!process || process->Wait(60000) != win::WAIT_OBJECT_0) return -1;
    return static_cast<int>(process->ExitCode());
  }

  // A script step running SS.EXE inside the IDE as another demo user: the IDE's environment
  // holds the add-in's login, so -Y names the user.
  std::string SSStepAs(const std::string& user, const std::string& arguments) const {
    return "run \"\"\"" + SSExe() + "\"\" " + arguments + " -Y" + user + "," + DemoPassword(user) +
           "\"\n";
  }

  std::string AddInKey() const {
    return std::string("Software\\Brantmoor\\Quorvane\\") + host_->ideKey;
  }

  // The tips of the first start switched off, so that a script starts with the IDE idle.
  void SwitchOffTips() {
    for (const char* tip : {"ShowUpdateTip", "ShowNewSiteTip"})
      WriteBool(AddInKey() + "\\Tips", tip, false);
  }

  static void WriteBool(const std::string& key, const std::string& name, bool value) {
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("\\" + key, true));
    registry.WriteBool(name, value);
  }

  // Plays the script with the IDE program; its exit code (0: every step held).
  int Play(const std::string& script) {
    fs::path file = root_ / "script.qmac";
    std::ofstream(file, std::ios::binary) << script;
    return RunProgram({win::ToWindowsPath(BinDir() / "HostIDE.exe"), "-host", host_->id, "-macro",
                       file.string(), "-screenshots", (root_ / "shots").string()});
  }

  fs::path root_;
  const THost* host_ = nullptr;

 private:
  std::optional<std::string> savedPrefix_;
};

// Names a parameterised case after its host.
inline std::string HostName(const ::testing::TestParamInfo<THost>& info) { return info.param.id; }

}  // namespace qrv::e2e

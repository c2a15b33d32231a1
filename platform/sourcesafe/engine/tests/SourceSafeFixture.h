#pragma once
// A fresh Windows environment (prefix with its own registry hives), a fresh SourceSafe database
// and SSAPI.DLL registered through its own DllRegisterServer, for tests that use SourceSafe only
// as the add-in does: through activation and the automation interface.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "sourcesafe/Engine.h"
#include "ssapi/Activation.h"
#include "ssapi/SourceSafe.h"
#include "win/Drives.h"
#include "win/Environment.h"
#include "win/Module.h"

namespace sstest {

namespace fs = std::filesystem;
using ssapi::ComPtr;
using ssapi::IVSSDatabase;
using ssapi::IVSSItem;

// The build's bin folder: QRV_BIN_DIR, else the folder of this test program (which lives there).
inline fs::path BinDir() {
  if (const char* dir = std::getenv("QRV_BIN_DIR"); dir && *dir) return dir;
  return fs::read_symlink("/proc/self/exe").parent_path();
}

// Windows path of a host path (the default Z: drive maps the host's "/").
inline std::string Win(const fs::path& host) { return win::ToWindowsPath(host); }

inline std::string ReadHostFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Registers the server library with its own DllRegisterServer, as the add-in's repair does.
inline ssapi::HRESULT RegisterServer(const std::string& dllWindowsPath) {
  win::HMODULE module = win::LoadLibrary(dllWindowsPath);
  if (!module) return ssapi::HRESULT_FROM_WIN32(win::GetLastError());
  auto proc = reinterpret_cast<ssapi::DllRegisterServerProc>(
      win::GetProcAddress(module, "DllRegisterServer"));
  ssapi::HRESULT result = proc ? proc() : ssapi::CO_E_ERRORINDLL;
  win::FreeLibrary(module);
  return result;
}

// Runs body and gives back the automation error it raised (a test failure when none).
inline ssapi::EOleException OleErrorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const ssapi::EOleException& e) {
    return e;
  } catch (const std::exception& e) {
    ADD_FAILURE() << "expected an automation error, got: " << e.what();
    return ssapi::EOleException(e.what(), 0, "", "", 0);
  }
  ADD_FAILURE() << "expected an automation error, got none";
  return ssapi::EOleException("", 0, "", "", 0);
}

class SourceSafeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* prefix = std::getenv("QRV_PREFIX")) savedPrefix_ = prefix;
    std::string pattern = (fs::temp_directory_path() / "qrv-ss-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    win::SetEnvironmentPrefix(root_ / "prefix");
    fs::create_directories(root_ / "work");
    sourcesafe::TCreateOptions options = CreateOptions();
    sourcesafe::TDatabase::Create(root_ / "db", options);
    ini_ = Win(root_ / "db" / "srcsafe.ini");
    ASSERT_EQ(RegisterServer(Win(BinDir() / "SSAPI.DLL")), ssapi::S_OK);
  }

  void TearDown() override {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(root_, ignored))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
    if (savedPrefix_.empty())
      ::unsetenv("QRV_PREFIX");
    else
      ::setenv("QRV_PREFIX", savedPrefix_.c_str(), 1);
  }

  // Cheap password hashes keep logins fast; the format is the same.
  virtual sourcesafe::TCreateOptions CreateOptions() {
    sourcesafe::TCreateOptions options;
    options.pwhashOpsLimit = 1;
    options.pwhashMemLimit = 8192;
    return options;
  }

  ComPtr<IVSSDatabase> Login(const std::string& user, const std::string& password = "") {
    ComPtr<IVSSDatabase> database = ssapi::CreateVSSDatabase();
    database->Open(ini_, user, password);
    return database;
  }

  void AddUser(const std::string& name, const std::string& password = "") {
    Login("Admin").As<ssapi::IVSSDatabase2>()->AddUser(name, password);
  }

  // Writes a local file (created writable) and gives its Windows path.
  std::string WriteLocal(const std::string& relative, const std::string& content) {
    fs::path file = root_ / "work" / relative;
    fs::create_directories(file.parent_path());
    if (fs::exists(file)) fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    return Win(file);
  }
  std::string LocalPath(const std::string& relative) const {
    return Win(root_ / "work" / relative);
  }
  static std::string ReadLocal(const std::string& windowsPath) {
    return ReadHostFile(win::ToHostPath(windowsPath));
  }
  static bool LocalExists(const std::string& windowsPath) {
    return fs::exists(win::ToHostPath(windowsPath));
  }
  static bool IsReadOnly(const std::string& windowsPath) {
    struct stat info {};
    if (::stat(win::ToHostPath(windowsPath).c_str(), &info) != 0) return false;
    return (info.st_mode & S_IWUSR) == 0;
  }

  // A project with its working folder in work/<name>.
  ComPtr<IVSSItem> MakeProject(const ComPtr<IVSSDatabase>& database, const std::string& name) {
    ComPtr<IVSSItem> project = database->VSSItem("$/", false)->NewSubproject(name, "");
    project->SetLocalSpec(LocalPath(name));
    return project;
  }

  ComPtr<IVSSItem> AddFile(const ComPtr<IVSSItem>& project, const std::string& relative,
                           const std::string& content, int flags = 0) {
    return project->Add(WriteLocal(relative, content), "", flags);
  }

  fs::path root_;
  std::string ini_;

 private:
  std::string savedPrefix_;
};

}  // namespace sstest

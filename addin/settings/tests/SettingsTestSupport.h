#pragma once
// Shared by the settings tests: every test runs in a Windows environment of its own (a fresh
// registry under a temporary prefix) with a fresh singleton registry, and can look at the registry
// the way setup, SourceSafe or another process would.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "addin/core/Globals.h"
#include "addin/core/Singleton.h"
#include "win/Environment.h"
#include "win/EnvironmentVariables.h"
#include "win/Registry.h"

namespace qrv::testing {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPrefix_ = win::GetEnvironmentVariable("QRV_PREFIX");
    savedUser_ = win::GetEnvironmentVariable("QRV_USERNAME");
    std::random_device random;
    prefix_ = std::filesystem::temp_directory_path() /
              ("qrv-settings-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(prefix_);
    win::SetEnvironmentPrefix(prefix_);
    win::SetEnvironmentVariable("QRV_USERNAME", std::string("alice"));
    DestroySingletonRegistry();
  }

  void TearDown() override {
    DestroySingletonRegistry();
    std::error_code ignored;
    for (const auto& hive : {HivePath(win::HKEY_CURRENT_USER), HivePath(win::HKEY_LOCAL_MACHINE)})
      std::filesystem::permissions(hive, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(prefix_, ignored);
    win::SetEnvironmentVariable("QRV_PREFIX", savedPrefix_);
    win::SetEnvironmentVariable("QRV_USERNAME", savedUser_);
  }

  // The add-in's root key of the running build, without a leading backslash.
  static std::string Root() { return QRVGlobals()->RegRoot; }
  static std::string Key(const std::string& sub) { return Root() + "\\" + sub; }

  // Writes as another program (setup, SourceSafe, the IDE) would.
  static void WriteString(win::HKEY root, const std::string& key, const std::string& name,
                          const std::string& value) {
    win::TRegistry registry;
    registry.SetRootKey(root);
    ASSERT_TRUE(registry.OpenKey("\\" + key, true));
    registry.WriteString(name, value);
  }
  static void WriteInteger(win::HKEY root, const std::string& key, const std::string& name,
                           int value) {
    win::TRegistry registry;
    registry.SetRootKey(root);
    ASSERT_TRUE(registry.OpenKey("\\" + key, true));
    registry.WriteInteger(name, value);
  }
  static void WriteBinary(win::HKEY root, const std::string& key, const std::string& name,
                          const std::vector<std::uint8_t>& value) {
    win::TRegistry registry;
    registry.SetRootKey(root);
    ASSERT_TRUE(registry.OpenKey("\\" + key, true));
    registry.WriteBinaryData(name, value);
  }
  // The value's type as another program sees it; rdUnknown when it does not exist.
  static win::TRegDataType ValueType(win::HKEY root, const std::string& key,
                                     const std::string& name) {
    win::TRegistry registry(win::KEY_READ);
    registry.SetRootKey(root);
    if (!registry.OpenKey("\\" + key, false)) return win::rdUnknown;
    return registry.GetDataType(name);
  }
  static std::string ReadString(win::HKEY root, const std::string& key, const std::string& name) {
    win::TRegistry registry(win::KEY_READ);
    registry.SetRootKey(root);
    if (!registry.OpenKey("\\" + key, false)) return "<no key>";
    return registry.ReadString(name);
  }
  static int ReadInteger(win::HKEY root, const std::string& key, const std::string& name) {
    win::TRegistry registry(win::KEY_READ);
    registry.SetRootKey(root);
    if (!registry.OpenKey("\\" + key, false)) return -12345;
    return registry.ReadInteger(name);
  }

  std::filesystem::path HivePath(win::HKEY root) const {
    return prefix_ / "registry" /
           (root == win::HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE.reg" : "HKEY_CURRENT_USER.reg");
  }
  std::string HiveText(win::HKEY root) const {
    std::ifstream in(HivePath(root), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Takes the right to change a hive away, as for a user without rights under
  // HKEY_LOCAL_MACHINE.
  void MakeHiveReadOnly(win::HKEY root) const {
    std::filesystem::permissions(HivePath(root), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::group_read |
                                                     std::filesystem::perms::others_read);
  }

  // A host folder of this environment for a Windows path on drive C:.
  std::filesystem::path DriveC() const { return prefix_ / "drive_c"; }

  std::filesystem::path prefix_;

 private:
  std::optional<std::string> savedPrefix_, savedUser_;
};

}  // namespace qrv::testing

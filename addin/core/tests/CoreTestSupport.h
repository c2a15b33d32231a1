#pragma once
// Shared by the core tests: each test runs in a Windows environment of its own (a fresh registry
// under a temporary prefix) with a fresh singleton registry and the keyboard released.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "addin/core/Singleton.h"
#include "vcl/Windows.h"
#include "win/Environment.h"
#include "win/EnvironmentVariables.h"
#include "win/Registry.h"

namespace qrv::testing {

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPrefix_ = win::GetEnvironmentVariable("QRV_PREFIX");
    std::random_device random;
    prefix_ = std::filesystem::temp_directory_path() /
              ("qrv-core-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(prefix_);
    win::SetEnvironmentPrefix(prefix_);
    DestroySingletonRegistry();
    SetShift(false);
  }

  void TearDown() override {
    SetShift(false);
    DestroySingletonRegistry();
    std::error_code ignored;
    std::filesystem::remove_all(prefix_, ignored);
    win::SetEnvironmentVariable("QRV_PREFIX", savedPrefix_);
  }

  static void SetShift(bool down) {
    vcl::TKeyboardState state;
    vcl::GetKeyboardState(state);
    state[vcl::VK_SHIFT] = down ? 0x80 : 0;
    vcl::SetKeyboardState(state);
  }

  // A value under HKEY_CURRENT_USER, as another program (setup, an earlier run) writes or reads it.
  static void WriteBool(const std::string& key, const std::string& name, bool value) {
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("\\" + key, true));
    registry.WriteBool(name, value);
  }
  static std::optional<bool> ReadBool(const std::string& key, const std::string& name) {
    win::TRegistry registry(win::KEY_READ);
    registry.SetRootKey(win::HKEY_CURRENT_USER);
    if (!registry.OpenKey("\\" + key, false) || !registry.ValueExists(name)) return std::nullopt;
    return registry.ReadBool(name);
  }

  std::filesystem::path prefix_;

 private:
  std::optional<std::string> savedPrefix_;
};

}  // namespace qrv::testing

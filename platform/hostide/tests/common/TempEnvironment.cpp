#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "hostide/HostVariant.h"
#include "win/Drives.h"
#include "win/Environment.h"
#include "win/Files.h"
#include "win/Registry.h"

namespace hostide::testing {

std::filesystem::path BinDir() {
  if (const char* dir = std::getenv("QRV_BIN_DIR"); dir && *dir) return dir;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void TTempEnvironment::InstallTestAddIn(const std::string& hostId) {
  const THostVariant* variant = FindHostVariant(hostId);
  ASSERT_NE(variant, nullptr);
  win::TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\" + variant->VersionControlKey(), true));
  reg.WriteString("VcsManager", win::ToWindowsPath(BinDir() / variant->LoaderName()));
  reg.CloseKey();
  ASSERT_TRUE(reg.OpenKey("\\Software\\Brantmoor\\Quorvane\\" + variant->IdeKey, true));
  reg.WriteString("DllName", win::ToWindowsPath(BinDir() / "TestAddin.dll"));
}

TTempEnvironment::TTempEnvironment() : previousPrefix_(win::EnvironmentPrefix()) {
  std::random_device rd;
  prefix_ = std::filesystem::temp_directory_path() /
            ("qrv-hostide-" + std::to_string(rd()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(prefix_ / "drive_c");
  win::SetEnvironmentPrefix(prefix_);
  win::SetCurrentDir("C:\\");
}

TTempEnvironment::~TTempEnvironment() {
  win::SetEnvironmentPrefix(previousPrefix_);
  std::error_code ec;
  // Read-only files carry no write permission; give it back so the folder can go.
  for (auto& entry : std::filesystem::recursive_directory_iterator(prefix_, ec))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(prefix_, ec);
}

void TTempEnvironment::WriteFile(const std::string& windowsPath, const std::string& text) {
  auto host = win::ToHostPath(windowsPath);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out << text;
  ASSERT_TRUE(out.good()) << windowsPath;
}

std::string TTempEnvironment::ReadFile(const std::string& windowsPath) {
  std::ifstream in(win::ToHostPath(windowsPath), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void TTempEnvironment::SetReadOnly(const std::string& windowsPath, bool readOnly) {
  ASSERT_TRUE(win::FileSetReadOnly(windowsPath, readOnly)) << windowsPath;
}

}  // namespace hostide::testing

/*
 * Gives a test a throwaway Windows environment. The constructor creates a randomly named temporary
 * folder and makes it the win layer's global prefix, so that the Windows paths handed to the file
 * helpers and the registry keys land there; the destructor puts the earlier prefix back and
 * deletes the folder. The helpers therefore need a living TTempEnvironment, and WriteSampleProject
 * and InstallTestAddIn build on it. Their ASSERT checks end only the helper that fails: the
 * calling test records the failure and runs on.
 */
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
  // /proc/self/exe is Linux's link to the running program, so the result does not depend on the
  // current folder. An empty QRV_BIN_DIR counts as unset and also ends up here.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  // Splits at LF only, so a CR before it stays at the end of the line. A last line without LF is
  // still returned.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void TTempEnvironment::WriteSampleProject() {
  WriteFile("C:\\Work\\App\\App.dpr",
            "program App;\r\n\r\nuses\r\n  Forms,\r\n"
            "  Main in 'Main.pas' {MainForm},\r\n"
            "  Child in 'Child.pas' {ChildForm},\r\n"
            "  Tools in '..\\Lib\\Tools.pas';\r\n\r\n{$R *.RES}\r\n\r\nbegin\r\nend.\r\n");
  WriteFile("C:\\Work\\App\\Main.pas",
            "unit Main;\r\n\r\ninterface\r\n\r\ntype\r\n  TMainForm = class(TForm)\r\n"
            "  end;\r\n\r\nimplementation\r\n\r\nend.\r\n");
  WriteFile("C:\\Work\\App\\Main.dfm",
            "object MainForm: TMainForm\r\n  Left = 200\r\n  Top = 100\r\n  Width = 320\r\n"
            "  Height = 200\r\n  Caption = 'Main'\r\n  object Button1: TButton\r\n"
            "    Left = 8\r\n    Top = 8\r\n    Caption = 'Go'\r\n  end\r\nend\r\n");
  WriteFile("C:\\Work\\App\\Child.pas",
            "unit Child;\r\n\r\ninterface\r\n\r\nuses Main;\r\n\r\ntype\r\n"
            "  TChildForm = class(TMainForm)\r\n  end;\r\n\r\nimplementation\r\n\r\nend.\r\n");
  // Holds only what differs from the ancestor; position, size and Button1 are found in Main.dfm
  // alone.
  WriteFile("C:\\Work\\App\\Child.dfm",
            "inherited ChildForm: TChildForm\r\n  Caption = 'Child'\r\nend\r\n");
  WriteFile("C:\\Work\\Lib\\Tools.pas",
            "unit Tools;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
  WriteFile("C:\\Work\\App\\Extra.pas",
            "unit Extra;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
}

void TTempEnvironment::InstallTestAddIn(const std::string& hostId) {
  const THostVariant* variant = FindHostVariant(hostId);
  ASSERT_NE(variant, nullptr);
  win::TRegistry reg;
  // The leading backslash makes the path start at the root key, and true creates the key, since
  // the hives start empty.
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
  // Errors collected in ec are dropped, so a folder that cannot be deleted does not fail the test.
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

// A missing file gives an empty string, just as an empty file does.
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

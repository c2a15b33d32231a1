#pragma once
// A fresh Windows environment in a temporary folder for one test: drive C: is its drive_c, the
// registry hives start empty. Files are written and read by Windows path.

#include <filesystem>
#include <string>
#include <vector>

namespace hostide::testing {

// The build's binary folder: QRV_BIN_DIR, else the folder of this test program.
std::filesystem::path BinDir();
// The lines of a host text file (none when it does not exist).
std::vector<std::string> ReadLines(const std::filesystem::path& file);

class TTempEnvironment {
 public:
  TTempEnvironment();
  ~TTempEnvironment();
  TTempEnvironment(const TTempEnvironment&) = delete;
  TTempEnvironment& operator=(const TTempEnvironment&) = delete;

  const std::filesystem::path& Prefix() const { return prefix_; }
  // Writes a file (folders created), CR LF kept as given.
  void WriteFile(const std::string& windowsPath, const std::string& text);
  std::string ReadFile(const std::string& windowsPath);
  void SetReadOnly(const std::string& windowsPath, bool readOnly);
  // A small Delphi project in C:\Work\App: App.dpr naming Main.pas with its form MainForm
  // (Left 200, Top 100, a button), Child.pas whose form inherits from it, and ..\Lib\Tools.pas
  // without form; Extra.pas beside them is no unit of the project.
  void WriteSampleProject();
  // Registers the version-control loader of a host (QRVD3.dll and so on from the build) and the
  // test add-in as the add-in it loads.
  void InstallTestAddIn(const std::string& hostId);

 private:
  std::filesystem::path prefix_;
  std::filesystem::path previousPrefix_;
};

}  // namespace hostide::testing

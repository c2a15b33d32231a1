#pragma once
// A fresh Windows environment in a temporary folder for one test: drive C: is its drive_c, the
// registry hives start empty. Files are written and read by Windows path.

#include <filesystem>
#include <string>

namespace hostide::testing {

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

 private:
  std::filesystem::path prefix_;
  std::filesystem::path previousPrefix_;
};

}  // namespace hostide::testing

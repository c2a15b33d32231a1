// winenv: lays out Windows environments for the stand-in platform (see UsageText()).
#include <filesystem>
#include <iostream>

#include "winenv/CommandLine.h"
#include "winenv/EnvironmentFiles.h"
#include "winenv/Layout.h"

namespace {

// The /proc link names the running executable, so its folder is the default for --bin. With ec
// passed, a failed read raises nothing and gives an empty path.
std::filesystem::path OwnFolder() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

void PrintReport(const winenv::TLayoutReport& report, bool demo) {
  std::cout << "Environment laid out in " << report.prefix.string() << "\n";
  std::cout << "  SourceSafe user:  " << report.user << "\n";
  // An empty field means that part was not placed, so its line is dropped from the report.
  if (!report.currentDatabaseIni.empty())
    std::cout << "  Current database: " << report.currentDatabaseIni << "\n";
  if (!report.hostProgram.empty())
    std::cout << "  Host IDE:         " << report.hostProgram << "\n";
  if (!report.addInLibrary.empty())
    std::cout << "  Add-in:           " << report.addInLibrary << "\n";
  if (!report.distributionFolder.empty())
    std::cout << "  Distribution:     " << report.distributionFolder << "\n";
  for (const std::string& note : report.notes) std::cout << "  Left out: " << note << "\n";
  // The demo's passwords are demo passwords: shown so the demo can be tried at once.
  if (demo) {
    std::cout << "  Demo accounts:\n";
    for (const winenv::TAccount& account : report.accounts)
      if (account.database == "Demo")
        std::cout << "    " << account.user << "  " << account.password << "\n";
  }
  if (!report.accounts.empty())
    std::cout << "  Accounts and passwords: " << (report.prefix / "README.txt").string() << "\n";
  std::cout << "Use it with QRV_PREFIX=" << report.prefix.string() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  // Declared outside the try because the parsed command is used after it.
  winenv::TCommandLine command;
  try {
    command = winenv::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const winenv::EUsageError& error) {
    std::cerr << "winenv: " << error.Message() << "\n\n" << winenv::UsageText();
    // Exit code 2 stands for a mistake in the arguments and 1 for a layout that failed. Scripts
    // and the command-line tests tell the two apart by it, so keep them distinct.
    return 2;
  }
  if (command.help) {
    std::cout << winenv::UsageText();
    return 0;
  }
  // Filled in only when the user gave no folder, so an explicit --bin wins.
  if (command.options.binDir.empty()) command.options.binDir = OwnFolder();
  try {
    // The layout finishes before PrintReport is entered, so a layout that throws leaves standard
    // output empty and only the error line appears.
    PrintReport(winenv::LayOutEnvironment(command.prefix, command.options), command.options.demo);
  } catch (const std::exception& error) {
    std::cerr << "winenv: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

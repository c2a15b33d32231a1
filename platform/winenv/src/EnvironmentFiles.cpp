/*
 * Records a finished layout in two files at the top of the prefix: a text for people and an ini
 * file of keys and values. Of the two, only the text holds the account passwords, and ReadAccounts
 * gets them back later by parsing the table in it. Writer and reader therefore share the header
 * word and the rule that a blank line ends the table, so a change to the table's format must be
 * made on both sides.
 */
#include "winenv/EnvironmentFiles.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "rtl/IniFile.h"
#include "rtl/Strings.h"
#include "winenv/Locations.h"

namespace winenv {

namespace {

constexpr const char* kAccountsHeading = "SourceSafe accounts";
// ReadAccounts takes the first line that starts with this word as the table's header, so no
// earlier line of the text may begin with it.
constexpr const char* kTableHeader = "Database";

// Adds at least one space even when the text fills its column, so that columns stay separable:
// "Database" at width 10 gets two spaces, a name of 12 characters gets one.
std::string Padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

bool HasDemo(const TLayoutReport& report) {
  for (const TAccount& account : report.accounts)
    if (account.database == kDemoDatabaseName) return true;
  return false;
}

}  // namespace

void WriteReadMe(const TLayoutReport& report) {
  std::ostringstream text;
  text << "A Windows environment for Quorvane, laid out by winenv.\n\n";
  text << "Prefix:            " << report.prefix.string() << "\n";
  text << "Drive C:           " << (report.prefix / "drive_c").string() << "\n";
  text << "Registry hives:    " << (report.prefix / "registry").string() << "\n";
  text << "SourceSafe user:   " << report.user << "\n";
  if (!report.currentDatabaseIni.empty())
    text << "Current database:  " << report.currentDatabaseIni << "\n";
  // The layout sets ssExeIni only after a current database is known, so the folder can be cut from
  // that database's ini path at its last backslash.
  if (!report.ssExeIni.empty())
    text << "SS.EXE's database: "
         << report.currentDatabaseIni.substr(0, report.currentDatabaseIni.rfind('\\'))
         << " (without SSDIR; named by " << kDatabasePathKey << " in\n                   "
         << report.ssExeIni << ")\n";
  if (!report.hostProgram.empty()) text << "Host IDE:          " << report.hostProgram << "\n";
  if (!report.distributionFolder.empty())
    text << "Distribution:      " << report.distributionFolder << " (run Setup.exe there)\n";
  text << "\nPrograms started in it need QRV_PREFIX=" << report.prefix.string() << "\n";

  if (HasDemo(report)) {
    text << "\nThe demo: the sample project " << kDemoProjectFile << " is " << report.user
         << "'s working copy of " << kDemoProject << "\nin the \"" << kDemoDatabaseName
         << "\" database (" << kDemoDatabaseFolder << "). Its history has versions by three "
         << "users and the\nlabel \"Release 1.0\"; Utils.pas is shared with " << kDemoSecondProject
         << ", and About.pas is checked out by a colleague.\n";
  }

  if (!report.accounts.empty()) {
    text << "\n"
         << kAccountsHeading << " (passwords made for this environment; log in with them in the\n"
         << "login dialog, or set SSUSER and SSPWD for SS.EXE):\n\n";
    // Six is "User" plus two spaces; a longer name widens the column, so "Admin" makes it 7.
    std::size_t userWidth = 6;
    for (const TAccount& account : report.accounts)
      userWidth = std::max(userWidth, account.user.size() + 2);
    text << "  " << Padded(kTableHeader, 10) << Padded("User", userWidth) << "Password\n";
    for (const TAccount& account : report.accounts)
      text << "  " << Padded(account.database, 10) << Padded(account.user, userWidth)
           << account.password << "\n";
  }

  if (!report.notes.empty()) {
    text << "\nLeft out:\n";
    for (const std::string& note : report.notes) text << "  - " << note << "\n";
  }

  const std::filesystem::path file = report.prefix / kReadMeFile;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text.str();
    // Flushing here shows a failed write while it can still be thrown; the stream's destructor
    // would drop the error.
    if (!out.flush()) throw EWinEnvError("Cannot write " + file.string());
  }
  ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
}

void WriteManifest(const TLayoutReport& report, const TLayoutOptions& options) {
  rtl::TIniFile manifest(report.prefix / kManifestFile);
  manifest.WriteString("Environment", "User", report.user);
  manifest.WriteString("Environment", "Host", options.host);
  manifest.WriteString("Environment", "HostProgram", report.hostProgram);
  // An environment without SourceSafe still gets this key, with an empty value, whereas
  // Distribution and the Demo section are written only when there is something to name.
  manifest.WriteString("Environment", "SourceSafeFolder",
                       options.sourceSafe ? kSourceSafeFolder : "");
  manifest.WriteString("Environment", "Database", report.currentDatabaseIni);
  if (!report.distributionFolder.empty())
    manifest.WriteString("Environment", "Distribution", report.distributionFolder);
  if (HasDemo(report)) {
    manifest.WriteString("Demo", "Project", kDemoProjectFile);
    manifest.WriteString("Demo", "Database", JoinPath(kDemoDatabaseFolder, kSrcSafeIniName));
  }
}

std::vector<TAccount> ReadAccounts(const std::filesystem::path& prefix) {
  const std::filesystem::path file = prefix / kReadMeFile;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw EWinEnvError("Cannot read " + file.string());
  std::vector<TAccount> accounts;
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    const std::string trimmed = rtl::Trim(line);
    // Everything up to and including the header line is skipped; accounts start on the line after
    // it.
    if (!inTable) {
      inTable = trimmed.rfind(kTableHeader, 0) == 0;
      continue;
    }
    // The blank line before "Left out:" ends the table, so notes are not read as accounts.
    if (trimmed.empty()) break;
    // Database and password hold no blanks; the user name between them may.
    const std::size_t first = trimmed.find(' ');
    // The first and last blank delimit the user name: "Demo      Ann Lee  pw1" gives "Demo", "Ann
    // Lee" and "pw1". A line with fewer than two blanks lacks a column and is refused.
    const std::size_t last = trimmed.rfind(' ');
    if (first == std::string::npos || first == last)
      throw EWinEnvError("Unreadable account line in " + file.string() + ": " + trimmed);
    accounts.push_back({trimmed.substr(0, first), rtl::Trim(trimmed.substr(first, last - first)),
                        trimmed.substr(last + 1)});
  }
  if (accounts.empty()) throw EWinEnvError("No SourceSafe accounts in " + file.string());
  return accounts;
}

}  // namespace winenv

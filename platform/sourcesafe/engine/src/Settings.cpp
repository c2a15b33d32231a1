/*
 * Turns the database's settings file into a TDatabaseSettings and back. ReadSettings loads the
 * text and hands it to ParseSettings, which starts from the defaults and overwrites a field when
 * it meets a known key. WriteSettings saves what SettingsText produces, so a key added to one of
 * the two must be added to the other.
 */
#include "Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include "LocalFiles.h"
#include "Store.h"

namespace sourcesafe {

namespace {

std::string Trim(std::string s) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  // On blank text this empties the string, and the second erase then has nothing to remove. The
  // "\r" of a Windows line end goes as white space too.
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsPlainFileName(const std::string& name) {
  // Refusing ":" as well as slashes keeps out drive forms such as "C:x".
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string::npos;
}

}  // namespace

TDatabaseSettings ParseSettings(std::string_view text) {
  TDatabaseSettings settings;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    line = Trim(line);
    // Section headings are skipped, so a key counts under whatever heading it stands, and the last
    // of several equal keys wins.
    if (line.empty() || line[0] == ';' || line[0] == '[') continue;
    // Splits at the first "=", so a value may contain further ones.
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = Lower(Trim(line.substr(0, eq)));
    std::string value = Trim(line.substr(eq + 1));
    if (key == "data_file") {
      // Only a file in the database folder: the data never lives elsewhere.
      if (IsPlainFileName(value)) settings.dataFile = value;
    } else if (key == "multiple_checkouts") {
      std::string v = Lower(value);
      // A value other than these three turns the setting off; it does not keep the default.
      settings.multipleCheckouts = v == "yes" || v == "1" || v == "true";
    } else if (key == "merge_backup_ext") {
      // ".bak" passes; "bak", "." and ".." leave the default.
      if (value.size() > 1 && value[0] == '.' && IsPlainFileName(value.substr(1)))
        settings.mergeBackupExt = value;
    } else if (key == "password_max_length") {
      int n = 0;
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
      // Zero, a negative number, an overflow or a text with no number at its start keeps the
      // default.
      if (error == std::errc() && n > 0) settings.passwordMaxLength = n;
    }
  }
  return settings;
}

TDatabaseSettings ReadSettings(const std::filesystem::path& iniFile) {
  std::optional<std::string> text;
  try {
    text = ReadLocalFile(iniFile);
  } catch (const ESourceSafeError&) {
  }
  // A read that throws ends here too, so the caller sees one error code for both cases.
  if (!text)
    Raise(kDatabaseNotFound, "The SourceSafe database " + iniFile.string() + " does not exist");
  return ParseSettings(*text);
}

std::string SettingsText(const TDatabaseSettings& settings) {
  std::ostringstream text;
  text << "; SourceSafe database settings\n"
       << "Data_File = " << settings.dataFile << "\n"
       << "Multiple_Checkouts = " << (settings.multipleCheckouts ? "Yes" : "No") << "\n"
       << "Merge_Backup_Ext = " << settings.mergeBackupExt << "\n"
       << "Password_Max_Length = " << settings.passwordMaxLength << "\n";
  return text.str();
}

void WriteSettings(const std::filesystem::path& iniFile, const TDatabaseSettings& settings) {
  // The owner and the group that shares the database read it; nobody else.
  TPreparedFile file(iniFile, SettingsText(settings), false, std::nullopt, 0640);
  file.Commit();
}

}  // namespace sourcesafe

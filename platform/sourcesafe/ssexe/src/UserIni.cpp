/*
 * Converts between ini text and project names: the parser cuts the text at line feeds, passes over
 * lines that have no equals sign or another key, and collects the remaining values, while the
 * writer builds one line in the form the parser accepts.
 */
#include "UserIni.h"
#include "rtl/Strings.h"

#include "CommandLine.h"

namespace ssexe {

namespace {

// The casts matter where char is signed: a byte of 0x80 or above would be negative, compare below
// the blank and be cut off.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  return s;
}

}  // namespace

std::vector<std::string> ProjectsInUserIni(std::string_view text) {
  std::vector<std::string> projects;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a line feed uses up the rest of the text; npos + 1 would wrap to 0 and
    // the loop would never end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (!rtl::SameText(Trim(line.substr(0, eq)), "Project")) continue;
    // The value keeps its trailing blanks: a name trimmed here could be another project's.
    std::string_view value = line.substr(eq + 1);
    while (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    while (!value.empty() && static_cast<unsigned char>(value.front()) <= ' ')
      value.remove_prefix(1);
    projects.emplace_back(value);
  }
  return projects;
}

std::string UserIniText(const std::string& project) { return "Project = " + project + "\n"; }

}  // namespace ssexe

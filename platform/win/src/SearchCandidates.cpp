/*
 * Turns a file name into an ordered list of Windows paths for a caller to try; the entries are
 * plain strings, not checked for existence, and may repeat.
 */
#include "SearchCandidates.h"

#include "WinText.h"
#include "win/EnvironmentVariables.h"
#include "win/Module.h"
#include "win/System.h"

namespace win::detail {

std::vector<std::string> SearchCandidates(const std::string& name, TSearchFor what) {
  if (name.find_first_of("\\/:") != std::string::npos) return {name};
  std::vector<std::string> candidates;
  const std::string self = GetModuleFileName(nullptr);
  // Without a backslash in self, find_last_of gives npos, and npos + 1 wraps to 0, so the prefix
  // is empty.
  if (!self.empty()) candidates.push_back(self.substr(0, self.find_last_of('\\') + 1) + name);
  if (what == TSearchFor::Program) candidates.push_back(name);  // the current folder
  candidates.push_back(GetSystemDirectory() + "\\" + name);
  candidates.push_back(GetWindowsDirectory() + "\\" + name);
  if (what == TSearchFor::Library) {
    candidates.push_back(name);  // the current folder
  } else if (auto path = GetEnvironmentVariable("PATH")) {
    ForEachPart(*path, ";", [&](std::string_view folder) {
      // Entries without a drive, such as tools\bin, are skipped.
      if (folder.size() >= 3 && folder[1] == ':')
        candidates.push_back(std::string(folder) + (folder.back() == '\\' ? "" : "\\") + name);
    });
  }
  return candidates;
}

}  // namespace win::detail

#pragma once
// The shell's verbs: opening a file with the program registered for its type, or an address with
// the handler of its scheme, through HKEY_CLASSES_ROOT.

#include <memory>
#include <string>

#include "win/Process.h"

namespace win {

// ShellExecute's results: above 32 is success.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_OOM = 8;
constexpr int SE_ERR_NOASSOC = 31;

struct TShellExecuteInfo {
  std::string verb = "open";  // empty means "open"
  std::string file;           // a Windows path or an address such as "http://host/page"
  std::string parameters;     // appended to the handler's command line when it has no "%*"
  std::string directory;      // the current folder of the started program; empty: ours
  int show = SW_SHOWNORMAL;
  // Filled on success when the handler started a process (SEE_MASK_NOCLOSEPROCESS).
  std::unique_ptr<TProcess> process;
};

// Runs the verb's command registered for the file's extension ("<.ext> default value -> class ->
// <class>\shell\<verb>\command") or the address's scheme ("<scheme>\shell\<verb>\command"), with
// "%1" replaced by the path (quoted unless the command quotes it) or address. False with
// GetLastError() ERROR_FILE_NOT_FOUND, ERROR_NO_ASSOCIATION or the start's own error.
bool ShellExecuteEx(TShellExecuteInfo& info);

// The same with a Windows-style result: above 32 on success, SE_ERR_FNF, SE_ERR_NOASSOC, ...
int ShellExecute(const std::string& verb, const std::string& file,
                 const std::string& parameters = {}, const std::string& directory = {},
                 int show = SW_SHOWNORMAL);

}  // namespace win

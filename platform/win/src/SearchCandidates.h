#pragma once
// Where Windows looks for a program or a library named without a folder.

#include <string>
#include <vector>

namespace win::detail {

enum class TSearchFor {
  Program,  // as CreateProcess searches
  Library,  // as LoadLibrary searches
};

// The Windows paths to try, in order. A name with a folder or drive is its only candidate; a bare
// name is looked for in the program's folder, then for a program in the current folder, the
// system and Windows folders and the folders of PATH, for a library in the system and Windows
// folders and then the current folder.
std::vector<std::string> SearchCandidates(const std::string& name, TSearchFor what);

}  // namespace win::detail

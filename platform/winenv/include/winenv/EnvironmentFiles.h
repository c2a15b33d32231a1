#pragma once
// The two files a layout leaves in the prefix beside drive_c and the registry:
//   README.txt  for the person who uses the environment: what it holds, its SourceSafe accounts
//               with their passwords (readable by the owner only), and what was left out;
//   winenv.ini  the same facts for programs and tests, without the passwords:
//                 [Environment] User, Host, HostProgram, SourceSafeFolder, Database,
//                               Distribution (when laid out)
//                 [Demo]        Project, Database

#include <filesystem>
#include <vector>

#include "winenv/Layout.h"

namespace winenv {

void WriteReadMe(const TLayoutReport& report);
void WriteManifest(const TLayoutReport& report, const TLayoutOptions& options);

// The accounts listed in an environment's README.txt; raises EWinEnvError when the file cannot
// be read or holds no account table.
std::vector<TAccount> ReadAccounts(const std::filesystem::path& prefix);

}  // namespace winenv

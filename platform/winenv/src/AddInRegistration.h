#pragma once
// Registers the add-in with a host IDE the way its installer does: the add-in and loader libraries
// copied into "C:\Program Files\Quorvane", the loader named as the IDE's version-control manager,
// and the add-in's default settings written under its own key.

#include <filesystem>
#include <string>

namespace winenv {

// Installs for the host variant ("D3", "D4", "B4") from the build's binary folder; gives the
// Windows path of the installed add-in library. Raises EWinEnvError when a library is not built.
std::string RegisterAddIn(const std::string& variantId, const std::filesystem::path& binDir);

// Keeps a SourceSafe login for the database of iniPath as the add-in does after a login with its
// save box ticked: under the add-in's "User" key, the name in clear and the password sealed for
// the Windows user of that name.
void StoreAddInLogin(const std::string& variantId, const std::string& iniPath,
                     const std::string& user, const std::string& password);

}  // namespace winenv

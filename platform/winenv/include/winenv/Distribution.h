#pragma once
// A distribution folder of the add-in, as it comes to a user: Setup.exe with the add-in library of
// one host IDE, its map file and the IDE's loader, made from the build, and the licence and read-me
// texts. Setup run in that folder installs the add-in.

#include <filesystem>
#include <string>

namespace winenv {

// Lays out the distribution for a host variant ("D3", "D4", "B4") in a Windows folder of the
// environment the process points at (created); gives the folder. Raises EWinEnvError for an
// unknown variant or a file the build has not made.
std::string LayOutDistribution(const std::string& variantId, const std::filesystem::path& binDir,
                               const std::string& folder);

}  // namespace winenv

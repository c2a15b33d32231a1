#pragma once
// Placing built programs into an environment, registering SourceSafe's automation server, and
// where the host IDE of each variant is installed.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ssapi/Unknown.h"

namespace winenv {

// The file of that name in a build's binary folder, matched without regard to case (the build
// names files as Windows does, "SSAPI.DLL"); nullopt when it is not there.
std::optional<std::filesystem::path> FindBuiltFile(const std::filesystem::path& binDir,
                                                   const std::string& name);

// Copies a host file into a Windows folder of the environment the process points at (the folder
// is created), keeping its name unless another is given, its permissions and its time. Gives the
// Windows path of the copy.
std::string CopyIntoEnvironment(const std::filesystem::path& source, const std::string& folder,
                                const std::string& name = {});

// Loads the server library by its Windows path, calls its "DllRegisterServer" and frees it:
// S_OK, the library's own failure code, HRESULT_FROM_WIN32 of the loader's error, or
// CO_E_ERRORINDLL when the library has no such export.
ssapi::HRESULT RegisterAutomationServer(const std::string& libraryPath);

// Where the host IDE of a variant ("D3", "D4", "B4") is installed: "C:\Program Files\Borland\Delphi
// 3" for Delphi 3, with the IDE program and TLibImp.exe in its Bin folder.
struct THostInstall {
  std::string variantId;
  std::string folder;
  std::string binFolder;  // folder + "\Bin": the IDE program and TLibImp.exe
};
std::optional<THostInstall> FindHostInstall(const std::string& idOrName);  // nullopt: unknown
// The names under which a build may produce the host IDE program, tried in this order.
std::vector<std::string> HostProgramNames(const std::string& variantId);

}  // namespace winenv

/*
 * Finds built programs, copies them into the environment, registers the automation server and
 * knows where each host IDE belongs. Lookups answer with an empty optional so that the caller
 * decides whether a missing item matters, whereas a failed copy throws.
 */
#include "winenv/Programs.h"

#include "hostide/HostVariant.h"
#include "rtl/Strings.h"
#include "ssapi/Activation.h"
#include "win/Drives.h"
#include "win/Files.h"
#include "win/Module.h"
#include "winenv/Layout.h"
#include "winenv/Locations.h"

namespace fs = std::filesystem;

namespace winenv {

// Tries the exact name first and only then scans the folder ignoring case, because the host's file
// system may tell "BCB.EXE" from "bcb.exe". An unreadable folder ends the scan at once and counts
// as not found.
std::optional<fs::path> FindBuiltFile(const fs::path& binDir, const std::string& name) {
  std::error_code ec;
  const fs::path exact = binDir / name;
  if (fs::is_regular_file(exact, ec)) return exact;
  for (const fs::directory_entry& entry : fs::directory_iterator(binDir, ec)) {
    if (rtl::SameText(entry.path().filename().string(), name) && entry.is_regular_file(ec))
      return entry.path();
  }
  return std::nullopt;
}

// Takes a Windows folder and returns the Windows path of the copy; an empty name keeps the
// source's own.
std::string CopyIntoEnvironment(const fs::path& source, const std::string& folder,
                                const std::string& name) {
  if (!win::ForceDirectories(folder)) win::RaiseLastOSError();
  const std::string target = JoinPath(folder, name.empty() ? source.filename().string() : name);
  const fs::path host = win::ToHostPath(target);
  std::error_code ec;
  fs::copy_file(source, host, fs::copy_options::overwrite_existing, ec);
  // Permissions and time follow the copy, each only if the step before succeeded, so ec holds the
  // first failure.
  if (!ec) fs::permissions(host, fs::status(source).permissions(), ec);
  if (!ec) fs::last_write_time(host, fs::last_write_time(source), ec);
  if (ec)
    throw EWinEnvError("Cannot copy " + source.string() + " to " + target + ": " + ec.message());
  return target;
}

ssapi::HRESULT RegisterAutomationServer(const std::string& libraryPath) {
  win::HMODULE library = win::LoadLibrary(libraryPath);
  if (!library) return ssapi::HRESULT_FROM_WIN32(win::GetLastError());
  auto registerServer = reinterpret_cast<ssapi::DllRegisterServerProc>(
      win::GetProcAddress(library, "DllRegisterServer"));
  // A library without the export yields CO_E_ERRORINDLL. The library is released only after the
  // call has returned.
  const ssapi::HRESULT result = registerServer ? registerServer() : ssapi::CO_E_ERRORINDLL;
  win::FreeLibrary(library);
  return result;
}

std::optional<THostInstall> FindHostInstall(const std::string& idOrName) {
  const hostide::THostVariant* variant = hostide::FindHostVariant(idOrName);
  if (!variant) return std::nullopt;
  // The folders the original installers proposed.
  std::string product;
  // For "D4" the folders end in Borland\Delphi4 and Borland\Delphi4\Bin.
  if (variant->Id == "D3")
    product = "Delphi 3";
  else if (variant->Id == "D4")
    product = "Delphi4";
  else
    product = "CBuilder4";
  THostInstall install;
  install.variantId = variant->Id;
  install.folder = JoinPath(kProgramFilesFolder, "Borland\\" + product);
  install.binFolder = JoinPath(install.folder, "Bin");
  return install;
}

std::vector<std::string> HostProgramNames(const std::string& variantId) {
  // The original program's name first, then the stand-in's own names.
  std::vector<std::string> names{variantId == "B4" ? "BCB.EXE" : "DELPHI32.EXE"};
  for (const char* name : {"HostIde.exe", "HostIde"}) names.emplace_back(name);
  return names;
}

}  // namespace winenv

#include "TUninstaller.h"

#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"
#include "win/Files.h"
#include "win/Registry.h"

namespace setup {

namespace {

// Each removal on its own: one that fails does not keep the others from being done.
template <typename F>
void Quietly(F&& remove) {
  try {
    remove();
  } catch (const rtl::Exception&) {
  }
}

// The uninstall entry's key and its two values, under one root key.
void RemoveEntry(win::HKEY root, const std::string& key) {
  win::TRegistry registry;
  registry.SetRootKey(root);
  if (!registry.OpenKey(key, false)) return;
  registry.DeleteValue("DisplayName");
  registry.DeleteValue("UninstallString");
  registry.CloseKey();
  registry.DeleteKey(key);
}

// The library's own name only: a path in it would delete files outside the install folder.
bool PlainLibraryName(const std::string& name) {
  return name.find_first_of("\\/:") == std::string::npos &&
         rtl::SameText(name.substr(0, 3), "Vss") &&
         rtl::SameText(rtl::ExtractFileExt(name), ".dll");
}

}  // namespace

bool Uninstall(const TSetupKind& kind) {
  if (!kind.KnownIDE() || !PlainLibraryName(kind.LibraryName)) {
    vcl::Application()->MessageBox("There is no Quorvane installation of kind " +
                                       std::to_string(kind.Kind) + " with the library \"" +
                                       kind.LibraryName + "\" to remove.",
                                   "Uninstall", vcl::MB_OK | vcl::MB_ICONSTOP);
    return false;
  }
  std::string folder;
  Quietly([&] {
    win::TRegistry registry(win::KEY_READ);
    if (registry.OpenKeyReadOnly(kind.AddInKey())) folder = registry.ReadString("Path");
  });
  if (vcl::Application()->MessageBox("Are you sure you want to remove Quorvane?", "Uninstall",
                                     vcl::MB_YESNO | vcl::MB_ICONQUESTION) != vcl::IDYES) {
    vcl::Application()->MessageBox("UnInstall Canceled", "Uninstall", vcl::MB_OK);
    return true;
  }
  const vcl::TCursor saved = vcl::Screen()->Cursor();
  vcl::Screen()->SetCursor(vcl::crHourGlass);
  Quietly([&] {
    win::TRegistry registry;
    if (registry.OpenKey(kind.VersionControlKey(), false)) registry.DeleteValue("VcsManager");
  });
  Quietly([&] { RemoveEntry(win::HKEY_LOCAL_MACHINE, kind.UninstallKey()); });
  // Where the installation had to put the entry when the machine's keys were closed to it.
  Quietly([&] { RemoveEntry(win::HKEY_CURRENT_USER, kind.UninstallKey()); });
  // Without a recorded folder nothing is known to be ours.
  if (!rtl::Trim(folder).empty())
    for (const std::string& name : {kind.LibraryName, kind.LoaderName(), kind.MapName()})
      win::DeleteFile(rtl::IncludeTrailingBackslash(folder) + name);
  vcl::Screen()->SetCursor(saved);
  vcl::Application()->MessageBox("Uninstall Completed", "Uninstall",
                                 vcl::MB_OK | vcl::MB_ICONINFORMATION);
  return true;
}

}  // namespace setup

/*
 * Brings the IDE's copy of a file up to date after a change on disk, choosing between a plain
 * reload, a reload with a save, and closing and reopening the module. The choice depends on force
 * and on the kind of file.
 */
#include "addin/sourcesafe/TQRVD4Item.h"

#include "addin/core/Globals.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TQRVD4Item, TQRVItem)

bool IsTypeLibraryFile(const std::string& fileName) {
  const std::string extension = rtl::AnsiLowerCase(rtl::ExtractFileExt(fileName));
  if (extension == ".tlb" || extension == ".bpg") return true;
  // Catches the Pascal units of type libraries, whose extension alone is just ".pas":
  // "Server_TLB.pas" matches once lowered.
  return rtl::AnsiLowerCase(rtl::ExtractFileName(fileName)).find("_tlb.pas") != std::string::npos;
}

void TQRVD4Item::Reload(bool force) {
  ota::TIToolServices* services = QRVGlobals()->ToolServices;
  if (!services) return;
  const std::string local = GetLocalSpec();
  if (!services->IsFileOpen(local)) return;
  ota::TIRef<ota::TIModuleInterface> module(services->GetModuleInterface(local));
  // Without a module there is nothing to save or to close, so a reload is done whatever force
  // says.
  if (!module) {
    services->ReloadFile(local);
    return;
  }
  if (!force) {
    services->ReloadFile(local);
    module->Save(true);
    return;
  }
  if (module->IsProjectModule() || IsTypeLibraryFile(local)) {
    services->ReloadFile(local);
    return;
  }
  module = {};  // the IDE closes the module: no reference of ours may keep it
  services->CloseFile(local);
  // Lets the IDE handle the messages left waiting by the close before the file is opened again.
  vcl::Application()->ProcessMessages();
  services->OpenFile(local);
}

}  // namespace qrv

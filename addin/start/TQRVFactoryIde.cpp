// The main factory's operations that make objects of the IDE integration, which lies above the
// main factory's own folder.

#include "addin/ide/TEditHookComp.h"
#include "addin/ide/TIDEHook.h"
#include "addin/ide/TQRVMenuD3.h"
#include "addin/ide/TQRVModuleNotifier.h"
#include "addin/ide/TQRVNotifier.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"

namespace qrv {

// The choice of the concrete menu class is made here alone; callers see only TQRVMenu and own the
// result. Both trackers are passed as plain pointers, so their ownership does not move.
std::unique_ptr<TQRVMenu> TQRVFactory::CreateMenu(TQRVActiveProjects* activeProjects,
                                                  TQRVActiveFiles* activeFiles) {
  return std::make_unique<TQRVMenuD3>(activeProjects, activeFiles);
}

std::unique_ptr<TQRVNotifier> TQRVFactory::CreateNotifier(TQRVActiveProjects* activeProjects,
                                                          TQRVActiveFiles* activeFiles) {
  return std::make_unique<TQRVNotifier>(activeProjects, activeFiles);
}

// Unlike the menu and the notifier, this one comes back as a bare pointer, so nothing here frees
// it. The item is moved in: after the call the caller's pointer is empty.
TQRVModuleNotifier* TQRVFactory::CreateModuleNotifier(ota::TIModuleInterface* module,
                                                      std::unique_ptr<TQRVItem> item,
                                                      TRegOptions* options) {
  return new TQRVModuleNotifier(module, std::move(item), options);
}

// The files come before the projects here, the reverse of CreateMenu and CreateNotifier.
std::unique_ptr<TIDEHook> TQRVFactory::CreateIDEHook(TQRVActiveFiles* activeFiles,
                                                     TQRVActiveProjects* activeProjects) {
  return std::make_unique<TIDEHook>(activeFiles, activeProjects);
}

TEditHookComp* TQRVFactory::CreateEditHook(vcl::TCustomForm* editWindow) {
  return new TEditHookComp(editWindow);
}

}  // namespace qrv

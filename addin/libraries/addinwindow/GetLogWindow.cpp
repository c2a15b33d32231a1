#include <memory>

#include "AddinWindowRegistry.h"
#include "addin/operations/TFrmExecuteLog.h"
#include "addin/operations/TQRVExecuteFactory.h"
#include "addin/settings/TFlags.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVLogin.h"
#include "rtl/Exception.h"
#include "ssapi/SourceSafe.h"

// The operations' log after a real get of every file of a SourceSafe project (the first argument,
// default "$/Sample") into its working folder. Writeable local copies are skipped, so the run
// needs no answer and ends without a modal phase.
namespace qrv::addinwindow {
namespace {

const TRegisterWindow getLog("get-log", [](const std::vector<std::string>& args,
                                           const std::filesystem::path& png) {
  ssapi::ComPtr<ssapi::IVSSDatabase> database;
  if (!TQRVLogin().Login("", database)) throw rtl::Exception("no SourceSafe login");
  ssapi::ComPtr<ssapi::IVSSItem> project =
      database->VSSItem(args.empty() ? std::string("$/Sample") : args[0], false);
  std::unique_ptr<TQRVItems> list = QRVFactory()->CreateItems();
  ssapi::ComPtr<ssapi::IVSSItems> children = project->Items(false);
  for (int i = 1; i <= children->Count(); ++i)
    if (children->Item(i)->Type() == ssapi::VSSITEM_FILE)
      list->Add(QRVFactory()->CreateItemFromVCS(children->Item(i), database));
  TExecutePtr<TQRVExecute> get = QRVExecuteFactory()->CreateGet();
  get->SetItems(list.get());
  get->GetFlags()->ReplaceFlag = ssapi::VSSFLAG_REPSKIP;
  get->Execute("");
  SaveSnapshot(get->GetLog(), png);
  get.reset();
});

}  // namespace
}  // namespace qrv::addinwindow

#include <stdexcept>

#include "AddinWindowRegistry.h"
#include "Delphi3Settings.h"
#include "addin/core/Globals.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/TFrmOptions.h"
#include "rtl/Strings.h"

namespace qrv::addinwindow {
namespace {

// addin-window options <png> <page>: the options dialog on the page of that position (0 General,
// 1 Advanced, 2 Associations, 3 Files, 4 Difference\Merge, 5 International), over the settings of
// the environment, in the editor colours of the Delphi 3 IDE. Lists show their first entry chosen,
// as after a click, so the example lines read something.
const TRegisterWindow options("options", [](const std::vector<std::string>& args,
                                            const std::filesystem::path& png) {
  TDelphi3Settings ide;
  QRVGlobals()->ToolServices = &ide;
  TFormPtr<TFrmOptions> form = QRVFormFactory()->CreateFrmOptions();
  const int page = args.empty() ? 0 : rtl::StrToInt(args[0]);
  if (page < 0 || page >= form->pgcOptions->PageCount())
    throw std::runtime_error("no options page " + args[0]);
  form->pgcOptions->SetActivePageIndex(page);
  if (form->lbPatterns->Items()->Count() > 0) {
    form->lbPatterns->SetItemIndex(0);
    form->UpdatePatternButtons();
  }
  if (form->lbDontCheckIn->Items()->Count() > 1) {
    form->lbDontCheckIn->SetItemIndex(1);
    form->ShowMaskExample();
  }
  form->Show();
  SaveSnapshot(form.get(), png);
  form.reset();
  QRVGlobals()->ToolServices = nullptr;
});

}  // namespace
}  // namespace qrv::addinwindow

// addin-window history <png> [<png of the details dialog>]
//
// The history window over the demo's sample project, Main.pas selected, as "Show History" opens
// it; then the details dialog of its newest version.

#include <memory>
#include <stdexcept>
#include <string>

#include "AddinWindowRegistry.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/viewers/TFrmHistory.h"
#include "addin/viewers/TFrmHistoryDetails.h"

namespace qrv::addinwindow {
namespace {

constexpr const char* kFolder = "C:\\Work\\Sample\\";

// The project and both lists are declared before the forms that receive pointers or references to
// them, so they are destroyed after those forms.
void Draw(const std::vector<std::string>& args, const std::filesystem::path& png) {
  std::unique_ptr<TQRVProject> project =
      QRVFactory()->CreateProject(std::string(kFolder) + "Sample.dpr");
  if (!project->GetDatabase()) throw std::runtime_error("the sample project has no database");
  std::unique_ptr<TQRVItems> files = QRVFactory()->CreateItems();
  for (const char* name : {"Sample.dpr", "Main.pas", "About.pas", "Customers.pas", "Utils.pas"})
    files->Add(QRVFactory()->CreateItemFromFile(std::string(kFolder) + name, project.get()));
  std::unique_ptr<TQRVItems> selected = QRVFactory()->CreateItems();
  // Index 1 is Main.pas, the second name in the loop above; reordering those names would change
  // which file the window selects.
  selected->AddCopy(files->GetItem(1));

  TFormPtr<TFrmHistory> history = QRVFormFactory()->CreateFrmHistory();
  history->SetCaption("Show History");
  history->SetHistoryFiles(files.get(), project.get());
  history->SelectFile(*selected);
  // Two rows are selected for the picture only when the history has at least two; with a single
  // version none is selected here.
  if (history->lvHistory->Items()->Count() > 1) {
    history->lvHistory->Items()->Item(0)->SetSelected(true);
    history->lvHistory->Items()->Item(1)->SetSelected(true);
  }
  history->Show();
  SaveSnapshot(history.get(), png);
  // Without a second path the history picture is the only output.
  if (args.empty()) return;
  // Both rows may still be selected from the first picture; clearing them leaves row 0 as the only
  // selection when the details form is created from this window.
  history->lvHistory->ClearSelection();
  history->lvHistory->Items()->Item(0)->SetSelected(true);
  TFormPtr<TFrmHistoryDetails> details = QRVFormFactory()->CreateFrmHistoryDetails(history.get());
  details->Show();
  SaveSnapshot(details.get(), std::filesystem::path(args[0]));
}

// Runs during static initialization, which fills the map before main searches it.
const TRegisterWindow history("history", Draw);

}  // namespace
}  // namespace qrv::addinwindow

// addin-window synchronize <png> [<png all ticked> [<png narrow name column>]]
//
// The synchronize dialog over the demo's sample project after a morning's work: a unit changed
// without a check-out, a unit checked out and changed, a unit deleted from the disk and a new unit.
// The rows are the synchronize builder's and operation's own; the new unit, which the IDE's
// project would bring (this tool runs without the IDE), joins the list as the all-local-files
// builder would add it. The work is undone afterwards, so the environment stays as it was.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AddinWindowRegistry.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/TFrmSynchronize.h"
#include "addin/operations/TQRVExecuteFactory.h"
#include "addin/operations/TQRVFileListBuilder.h"
#include "addin/operations/TQRVFileListBuilderFactory.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "ssapi/SourceSafe.h"
#include "win/Files.h"

namespace qrv::addinwindow {
namespace {

constexpr const char* kFolder = "C:\\Work\\Sample\\";
constexpr const char* kVSSFolder = "$/Sample/";

// A file of the sample as it was before the work, put back when the work is undone.
class TSavedFile {
 public:
  explicit TSavedFile(const std::string& name)
      : path_(kFolder + name), text_(win::ReadFileText(path_)) {}
  void Restore() const {
    if (!text_) {
      win::DeleteFile(path_);
      return;
    }
    win::FileSetReadOnly(path_, false);
    win::WriteFileText(path_, *text_);
    win::FileSetReadOnly(path_, true);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::optional<std::string> text_;
};

void Append(const std::string& path, const std::string& line) {
  win::FileSetReadOnly(path, false);
  win::WriteFileText(path, win::ReadFileText(path).value_or("") + line);
}

void Draw(const std::vector<std::string>& args, const std::filesystem::path& png) {
  std::unique_ptr<TQRVProject> project =
      QRVFactory()->CreateProject(std::string(kFolder) + "Sample.dpr");
  ssapi::ComPtr<ssapi::IVSSDatabase> database = project->GetDatabase();
  if (!database) throw std::runtime_error("the sample project has no SourceSafe database");

  const TSavedFile customers("Customers.pas"), main("Main.pas"), utils("Utils.pas"),
      search("Search.pas");
  ssapi::ComPtr<ssapi::IVSSItem> mainItem =
      database->VSSItem(std::string(kVSSFolder) + "Main.pas", false);
  auto undo = [&] {
    try {
      mainItem->UndoCheckout(main.Path(), ssapi::VSSFLAG_DELNO);
    } catch (const std::exception&) {
      // Not checked out: nothing to undo.
    }
    for (const TSavedFile* file : {&customers, &main, &utils, &search}) file->Restore();
  };
  try {
    Append(customers.Path(), "// TODO: sort the list by city\r\n");
    mainItem->Checkout("Customer button caption", main.Path(), 0);
    Append(main.Path(), "// The customer button opens the list sorted by name\r\n");
    win::FileSetReadOnly(utils.Path(), false);
    win::DeleteFile(utils.Path());
    win::WriteFileText(search.Path(),
                       "unit Search;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");

    TExecutePtr<TQRVExecute> operation = QRVExecuteFactory()->CreateSynchronize();
    std::unique_ptr<TQRVFileListBuilder> builder =
        QRVFileListBuilderFactory()->CreateSynchronizeBuilder();
    std::unique_ptr<TQRVItems> list = QRVFactory()->CreateItems();
    builder->SetContext(project.get(), nullptr);
    builder->SetFilter(operation.get());
    builder->Build(*list);
    builder->AddItem(*list, QRVFactory()->CreateItemFromFile(search.Path(), project.get()).get());

    TFormPtr<TFrmSynchronize> dialog = QRVFormFactory()->CreateFrmSynchronize();
    dialog->SetFiles(list.get(), operation.get());
    dialog->Show();
    dialog->UpdateStatus();
    SaveSnapshot(dialog.get(), png);
    if (args.size() >= 1) {
      dialog->CheckAll(true);
      dialog->UpdateStatus();
      SaveSnapshot(dialog.get(), args[0]);
    }
    if (args.size() >= 2) {
      dialog->vlbFileList->Sections()->Items(1)->SetWidth(140);
      dialog->vlbFileList->AdjustLastSection();
      SaveSnapshot(dialog.get(), args[1]);
    }
    // The widths of this picture are not the user's.
    dialog->vlbFileList->Sections()->Items(1)->SetWidth(200);
  } catch (...) {
    undo();
    throw;
  }
  undo();
}

const TRegisterWindow synchronize("synchronize", Draw);

}  // namespace
}  // namespace qrv::addinwindow

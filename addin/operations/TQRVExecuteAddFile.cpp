/*
 * Adds local files to the source control database. For each entry ExecuteItem saves the file if
 * the IDE has it open, finds the parent project from the entry's database path or by asking the
 * user, and then adds the file there. Each step that cannot go on raises an exception, which
 * becomes the log line of that file while the run continues with the next. CanExecute is the
 * filter that picks the entries this applies to.
 */
#include "addin/operations/TQRVExecuteAddFile.h"

#include "addin/core/EQRVException.h"
#include "addin/core/Globals.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/ExecuteSupport.h"
#include "addin/settings/TFlags.h"
#include "addin/sourcesafe/QRVPaths.h"
#include "addin/sourcesafe/QRVProjectPaths.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TFrmAddProject.h"
#include "addin/sourcesafe/TQRVDontCheckIn.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "rtl/Paths.h"
#include "win/Files.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVExecuteAddFile, TQRVExecute)

TQRVExecuteAddFile::TQRVExecuteAddFile() : dontCheckIn_(QRVFactory()->CreateDontCheckIn()) {}

TQRVExecuteAddFile::~TQRVExecuteAddFile() = default;

namespace {

// The database the file goes into: its own, else its project's, else the open one.
ssapi::ComPtr<ssapi::IVSSDatabase> DatabaseOf(TQRVItem& item) {
  if (ssapi::ComPtr<ssapi::IVSSDatabase> database = item.GetDatabase()) return database;
  if (TQRVProject* project = item.GetProject())
    if (ssapi::ComPtr<ssapi::IVSSDatabase> database = project->GetDatabase()) return database;
  return QRVGlobals()->Database;
}

}  // namespace

// Returns an empty pointer when the user declines, no database is found or the dialog is not
// closed with OK; ExecuteItem turns all three into one exception.
ssapi::ComPtr<ssapi::IVSSItem> TQRVExecuteAddFile::SelectParent(TQRVItem& item) {
  const std::string local = item.GetLocalSpec();
  std::string question = QRVGlobals()->ProductName;
  question += " Can not find the parent project for ";
  question += local;
  question += ".\rWould you like to select it?";
  if (ShowMessageBox(question, vcl::MB_YESNO | vcl::MB_ICONQUESTION) != vcl::IDYES) return {};
  ssapi::ComPtr<ssapi::IVSSDatabase> database = DatabaseOf(item);
  if (!database) return {};
  // A project object for the file's own folder, alive only for this call. The dialog is prepared
  // with it, and after OK the chosen project is read back from it.
  std::unique_ptr<TQRVProject> folder = QRVFactory()->CreateProject(rtl::ExtractFilePath(local));
  TFormPtr<TFrmAddProject> dialog = QRVFormFactory()->CreateFrmAddProject(database);
  dialog->SetCaption(SelectProjectCaption);
  PrepareAddProject(*dialog, folder.get());
  if (dialog->ShowModal() != vcl::mrOk) return {};
  return folder->GetVSSProject();
}

void TQRVExecuteAddFile::ExecuteItem(int index, const std::string& comment, TFlags& flags) {
  TQRVItem* item = GetItems()->GetItem(index);
  // Comes before everything else because Add is given the path on disk, and unsaved editor text
  // would be missing from what it stores.
  if (!SaveIfOpenInIDE(*item)) throw EQRVException("File must be saved");
  const std::string spec = item->GetSpec();
  const std::string local = item->GetLocalSpec();
  ssapi::ComPtr<ssapi::IVSSItem> parent;
  // A path such as "$/App/../Unit1.pas" counts as unknown, just like an empty one, and leads to
  // the question instead of a project made from it.
  if (!spec.empty() && spec.find("..") == std::string::npos) {
    ssapi::ComPtr<ssapi::IVSSDatabase> database = DatabaseOf(*item);
    if (database) parent = ForceVSSProject(*database, ExtractVSSFolder(spec));
    // Also covers the case of no database, where parent was never set.
    if (!parent) throw EQRVException("Could not create " + ExtractVSSParent(spec));
  } else {
    parent = SelectParent(*item);
    if (!parent) {
      std::string message = QRVGlobals()->ProductName;
      message += " could not find under which project ";
      message += local;
      message += " should be added";
      throw EQRVException(message);
    }
  }
  parent->Add(local, comment, flags.GetValue());
  // Skipped when Add raises, so a file that failed is not marked.
  item->MarkStale();
}

// The file must be outside source control, allowed by the exclusion rules and present on disk; the
// disk is asked last, only for files that passed the other two tests.
bool TQRVExecuteAddFile::CanExecute(TQRVItem& item) {
  const std::string local = item.GetLocalSpec();
  return !item.IsInSourceControl() && dontCheckIn_->IsAllowed(local) && win::FileExists(local);
}

}  // namespace qrv

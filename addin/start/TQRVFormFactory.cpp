/*
 * Builds the add-in's windows and hands them over, nearly all in a TFormPtr that frees the window
 * with its holder. Simple windows come straight from their constructor, while the database tree
 * dialogs and the file list dialogs go through two templates that add a step needed after
 * construction. The explorer is the exception: one window at a time is kept in explorer_, reused
 * by later calls, forgotten through ExplorerClosed and freed by Finalize if still there.
 */
#include "addin/forms/TQRVFormFactory.h"
#include "addin/ide/TFrmOpenDialog.h"

#include "addin/forms/TFrmScanDebug.h"
#include "addin/operations/TFrmAdvanced.h"
#include "addin/operations/TFrmExecuteLog.h"
#include "addin/operations/TFrmFileListAdd.h"
#include "addin/operations/TFrmFileListNoComment.h"
#include "addin/operations/TFrmSynchronize.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TFrmAbout.h"
#include "addin/sourcesafe/TFrmAddProject.h"
#include "addin/sourcesafe/TFrmLogin.h"
#include "addin/sourcesafe/TFrmOpenFromSS.h"
#include "addin/sourcesafe/TFrmOpenFromVCS.h"
#include "addin/sourcesafe/TFrmOptions.h"
#include "addin/sourcesafe/TFrmOtherFiles.h"
#include "addin/start/TFrmSplash.h"
#include "addin/viewers/OptionsSyntaxPainter.h"
#include "addin/viewers/TFrmExploreProj.h"
#include "addin/viewers/TFrmExplorer.h"
#include "addin/viewers/TFrmFileDiff.h"
#include "addin/viewers/TFrmFileMerge.h"
#include "addin/viewers/TFrmHistory.h"
#include "addin/viewers/TFrmHistoryDetails.h"
#include "addin/viewers/TFrmLabel.h"
#include "addin/viewers/TFrmShare.h"
#include "addin/viewers/TFrmShareConfirm.h"
#include "vcl/Forms.h"

// The form factory's operations live here, above every subsystem, because they make the windows
// of all of them.

namespace qrv {

RTL_DEFINE_CLASS(TQRVFormFactory, TSingleton)

TQRVFormFactory* QRVFormFactory() { return TQRVFormFactory::_Instance(); }

// The splash is owned by the first form of the application that has no component name, and by
// nothing when there is none; the window is made in both cases. An owner frees its components
// along with itself, so whoever holds the returned pointer must have given the splash up before
// that form goes.
TFormPtr<TFrmSplash> TQRVFormFactory::CreateFrmSplash() {
  vcl::TApplication* app = vcl::Application();
  vcl::TCustomForm* owner = nullptr;
  // The search ends at the first match. With a form named MainForm at index 0 and a nameless form
  // at index 1, index 0 is passed over, index 1 becomes the owner and index 2 is not looked at.
  // Components that are not forms fail the cast.
  for (int i = 0; i < app->ComponentCount() && !owner; ++i)
    if (auto* form = dynamic_cast<vcl::TCustomForm*>(app->Components(i));
        form && form->Name().empty())
      owner = form;
  return TFormPtr<TFrmSplash>(new TFrmSplash(owner));
}

TFormPtr<TFrmLogin> TQRVFormFactory::CreateFrmLogin() {
  return TFormPtr<TFrmLogin>(new TFrmLogin());
}

// Owned by the application object, unlike the login window, which is made without an owner
// argument.
TFormPtr<TFrmExecuteLog> TQRVFormFactory::CreateFrmExecuteLog() {
  return TFormPtr<TFrmExecuteLog>(new TFrmExecuteLog(vcl::Application()));
}

TFormPtr<TFrmScanDebug> TQRVFormFactory::CreateFrmScanDebug() {
  return TFormPtr<TFrmScanDebug>(new TFrmScanDebug());
}

TFormPtr<TFrmAbout> TQRVFormFactory::CreateFrmAbout() {
  return TFormPtr<TFrmAbout>(new TFrmAbout());
}

TFormPtr<TFrmOptions> TQRVFormFactory::CreateFrmOptions() {
  TFormPtr<TFrmOptions> form(new TFrmOptions());
  // The options window and the painter live in different subsystems, so they are joined here; a
  // TFrmOptions made elsewhere misses this step.
  form->SyntaxPainter = MakeOptionsSyntaxPainter();
  return form;
}

TFormPtr<TFrmOpenDialog> TQRVFormFactory::CreateFrmOpenDialog(vcl::TComponent* Owner) {
  return TFormPtr<TFrmOpenDialog>(new TFrmOpenDialog(Owner));
}

namespace {
// T needs a constructor taking owner and database, and a ShowProject. With a null owner, the
// TFormPtr alone is responsible for freeing the dialog, also when ShowProject throws.
template <class T>
TFormPtr<T> MakeTreeDialog(ssapi::ComPtr<ssapi::IVSSDatabase> Database) {
  TFormPtr<T> dialog(new T(nullptr, std::move(Database)));
  // Runs on the finished object, so the dialog comes back already showing the root; a caller
  // wanting another project calls ShowProject again.
  dialog->ShowProject("/");
  return dialog;
}
}  // namespace

TFormPtr<TFrmOpenFromSS> TQRVFormFactory::CreateFrmOpenFromSS(
    ssapi::ComPtr<ssapi::IVSSDatabase> Database) {
  return MakeTreeDialog<TFrmOpenFromSS>(std::move(Database));
}
TFormPtr<TFrmOpenFromVCS> TQRVFormFactory::CreateFrmOpenFromVCS(
    ssapi::ComPtr<ssapi::IVSSDatabase> Database) {
  return MakeTreeDialog<TFrmOpenFromVCS>(std::move(Database));
}
TFormPtr<TFrmAddProject> TQRVFormFactory::CreateFrmAddProject(
    ssapi::ComPtr<ssapi::IVSSDatabase> Database) {
  return MakeTreeDialog<TFrmAddProject>(std::move(Database));
}
TFormPtr<TFrmOtherFiles> TQRVFormFactory::CreateFrmOtherFiles(
    ssapi::ComPtr<ssapi::IVSSDatabase> Database) {
  return MakeTreeDialog<TFrmOtherFiles>(std::move(Database));
}

TFormPtr<TFrmShare> TQRVFormFactory::CreateFrmShare(ssapi::ComPtr<ssapi::IVSSDatabase> Database) {
  return MakeTreeDialog<TFrmShare>(std::move(Database));
}
// The constructor takes the flag before the message, the reverse of this method's parameters.
TFormPtr<TFrmShareConfirm> TQRVFormFactory::CreateFrmShareConfirm(const std::string& Message,
                                                                  bool RecurseAllowed) {
  return TFormPtr<TFrmShareConfirm>(new TFrmShareConfirm(nullptr, RecurseAllowed, Message));
}
TFormPtr<TFrmLabel> TQRVFormFactory::CreateFrmLabel(ssapi::ComPtr<ssapi::IVSSDatabase> Database,
                                                    ssapi::ComPtr<ssapi::IVSSItem> Item) {
  return TFormPtr<TFrmLabel>(new TFrmLabel(nullptr, std::move(Item), std::move(Database)));
}
// Does not go through MakeTreeDialog, so no ShowProject call is made here.
TFormPtr<TFrmExploreProj> TQRVFormFactory::CreateFrmExploreProj(
    ssapi::ComPtr<ssapi::IVSSDatabase> Database) {
  return TFormPtr<TFrmExploreProj>(new TFrmExploreProj(nullptr, std::move(Database)));
}

// All five parameters are strings, so the compiler would not notice two of them swapped; the order
// here matches the constructor's after the owner.
TFormPtr<TFrmFileDiff> TQRVFormFactory::CreateFrmFileDiff(const std::string& LeftFile,
                                                          const std::string& RightFile,
                                                          const std::string& DiffOutput,
                                                          const std::string& LeftTitle,
                                                          const std::string& RightTitle) {
  return TFormPtr<TFrmFileDiff>(
      new TFrmFileDiff(nullptr, LeftFile, RightFile, DiffOutput, LeftTitle, RightTitle));
}

// MergedFile sits between the two inputs and DiffOutput, which shifts the later arguments by one
// against CreateFrmFileDiff.
TFormPtr<TFrmFileMerge> TQRVFormFactory::CreateFrmFileMerge(
    const std::string& LeftFile, const std::string& RightFile, const std::string& MergedFile,
    const std::string& DiffOutput, const std::string& LeftTitle, const std::string& RightTitle) {
  return TFormPtr<TFrmFileMerge>(new TFrmFileMerge(nullptr, LeftFile, RightFile, MergedFile,
                                                   DiffOutput, LeftTitle, RightTitle));
}

// This and the next two windows take the caller's component as owner instead of a null one.
TFormPtr<TFrmAdvancedGet> TQRVFormFactory::CreateFrmAdvancedGet(vcl::TComponent* Owner) {
  return TFormPtr<TFrmAdvancedGet>(new TFrmAdvancedGet(Owner));
}
TFormPtr<TFrmAdvancedCheckout> TQRVFormFactory::CreateFrmAdvancedCheckout(vcl::TComponent* Owner) {
  return TFormPtr<TFrmAdvancedCheckout>(new TFrmAdvancedCheckout(Owner));
}
TFormPtr<TFrmAdvancedUndo> TQRVFormFactory::CreateFrmAdvancedUndo(vcl::TComponent* Owner) {
  return TFormPtr<TFrmAdvancedUndo>(new TFrmAdvancedUndo(Owner));
}

namespace {
// Delphi's runtime calls AfterConstruction by itself once the outermost constructor is done; C++
// does not, so it is called by hand. A file dialog made with a bare new would skip the set-up done
// there.
template <class T>
TFormPtr<T> MakeFileDialog(TQRVProject* Project) {
  TFormPtr<T> dialog(new T(nullptr, Project));
  dialog->AfterConstruction();
  return dialog;
}
}  // namespace

TFormPtr<TFrmFileListNoComment> TQRVFormFactory::CreateFrmFileListNoComment(TQRVProject* Project) {
  return MakeFileDialog<TFrmFileListNoComment>(Project);
}
TFormPtr<TFrmFileListComment> TQRVFormFactory::CreateFrmFileListComment(TQRVProject* Project) {
  return MakeFileDialog<TFrmFileListComment>(Project);
}
TFormPtr<TFrmFileListCheckin> TQRVFormFactory::CreateFrmFileListCheckin(TQRVProject* Project) {
  return MakeFileDialog<TFrmFileListCheckin>(Project);
}
TFormPtr<TFrmFileListAdd> TQRVFormFactory::CreateFrmFileListAdd(TQRVProject* Project) {
  return MakeFileDialog<TFrmFileListAdd>(Project);
}
// Synchronize is not tied to one project, so its constructor and AfterConstruction must cope with
// a null Project.
TFormPtr<TFrmSynchronize> TQRVFormFactory::CreateFrmSynchronize() {
  return MakeFileDialog<TFrmSynchronize>(nullptr);
}

TFormPtr<TFrmHistory> TQRVFormFactory::CreateFrmHistory() {
  return TFormPtr<TFrmHistory>(new TFrmHistory());
}
// The history window is passed as a plain pointer and stays the caller's.
TFormPtr<TFrmHistoryDetails> TQRVFormFactory::CreateFrmHistoryDetails(TFrmHistory* History) {
  return TFormPtr<TFrmHistoryDetails>(new TFrmHistoryDetails(nullptr, History));
}

// The returned pointer is not for the caller to keep for good: the window can close, after which
// the next call makes a new one. A second call while it is open switches the same window to the
// given database and path.
TFrmExplorer* TQRVFormFactory::CreateFrmExplorer(ssapi::ComPtr<ssapi::IVSSDatabase> Database,
                                                 const std::string& Path) {
  TWaitCursor wait;
  // Database is copied here, not moved, because the next statement still needs it. The factory
  // passes itself so that the window can report its closing.
  if (!explorer_) explorer_ = new TFrmExplorer(nullptr, Database, this);
  // Needed for a reused window, which may still hold the database of an earlier call; for a new
  // one it sets the same database again.
  explorer_->SetDatabase(std::move(Database));
  explorer_->ShowProject(Path);
  return explorer_;
}
void TQRVFormFactory::ExplorerClosed(const TFrmExplorer* Closed) {
  // Only the explorer currently kept is forgotten; a notice from any other leaves the pointer
  // alone.
  if (explorer_ == Closed) explorer_ = nullptr;
}
// An explorer still open when the add-in goes is freed while its code is still loaded.
void TQRVFormFactory::Finalize() {
  // The deleter works on a local copy, so explorer_ may be cleared through ExplorerClosed while
  // the window is being freed.
  if (TFrmExplorer* explorer = explorer_) TFormDeleter()(explorer);
}

}  // namespace qrv

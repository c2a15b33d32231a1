#include "addin/forms/TQRVFormFactory.h"

#include "addin/forms/TFrmScanDebug.h"
#include "addin/operations/TFrmAdvanced.h"
#include "addin/operations/TFrmExecuteLog.h"
#include "addin/operations/TFrmFileListAdd.h"
#include "addin/operations/TFrmFileListNoComment.h"
#include "addin/operations/TFrmSynchronize.h"
#include "addin/sourcesafe/TFrmAbout.h"
#include "addin/sourcesafe/TFrmAddProject.h"
#include "addin/sourcesafe/TFrmLogin.h"
#include "addin/sourcesafe/TFrmOpenFromSS.h"
#include "addin/sourcesafe/TFrmOpenFromVCS.h"
#include "addin/sourcesafe/TFrmOtherFiles.h"
#include "addin/start/TFrmSplash.h"
#include "vcl/Forms.h"

// The form factory's operations live here, above every subsystem, because they make the windows
// of all of them.

namespace qrv {

RTL_DEFINE_CLASS(TQRVFormFactory, TSingleton)

TQRVFormFactory* QRVFormFactory() { return TQRVFormFactory::_Instance(); }

TFormPtr<TFrmSplash> TQRVFormFactory::CreateFrmSplash() {
  vcl::TApplication* app = vcl::Application();
  vcl::TCustomForm* owner = nullptr;
  for (int i = 0; i < app->ComponentCount() && !owner; ++i)
    if (auto* form = dynamic_cast<vcl::TCustomForm*>(app->Components(i));
        form && form->Name().empty())
      owner = form;
  return TFormPtr<TFrmSplash>(new TFrmSplash(owner));
}

TFormPtr<TFrmLogin> TQRVFormFactory::CreateFrmLogin() {
  return TFormPtr<TFrmLogin>(new TFrmLogin());
}

TFormPtr<TFrmExecuteLog> TQRVFormFactory::CreateFrmExecuteLog() {
  return TFormPtr<TFrmExecuteLog>(new TFrmExecuteLog(vcl::Application()));
}

TFormPtr<TFrmScanDebug> TQRVFormFactory::CreateFrmScanDebug() {
  return TFormPtr<TFrmScanDebug>(new TFrmScanDebug());
}

TFormPtr<TFrmAbout> TQRVFormFactory::CreateFrmAbout() {
  return TFormPtr<TFrmAbout>(new TFrmAbout());
}

namespace {
template <class T>
TFormPtr<T> MakeTreeDialog(ssapi::ComPtr<ssapi::IVSSDatabase> Database) {
  TFormPtr<T> dialog(new T(nullptr, std::move(Database)));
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
TFormPtr<TFrmSynchronize> TQRVFormFactory::CreateFrmSynchronize() {
  return MakeFileDialog<TFrmSynchronize>(nullptr);
}

}  // namespace qrv

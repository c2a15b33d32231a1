#pragma once
// The factory of the add-in's windows, so that a host variant could substitute a window class.
// Each operation returns a new window that the caller owns.
//
// The factory is declared here, below every subsystem, so that any of them can ask it for a
// window; the windows themselves are only named (declared, not included), and the factory's
// operations are defined at the top, in addin/start/TQRVFormFactory.cpp, which sees every
// subsystem's windows. A caller includes the header of the window it uses.

#include <string>

#include "addin/core/Singleton.h"
#include "addin/forms/TQRVForm.h"
#include "ssapi/SourceSafe.h"
#include "ssapi/Unknown.h"

namespace qrv {

class TFrmAbout;
class TFrmExecuteLog;
class TFrmScanDebug;
class TFrmSplash;
class TFrmLogin;
class TFrmOpenFromSS;
class TFrmOpenFromVCS;
class TFrmAddProject;
class TFrmOtherFiles;
class TFrmShare;
class TFrmShareConfirm;
class TFrmLabel;
class TFrmExploreProj;
class TFrmExplorer;
class TFrmOptions;
class TFrmFileDiff;
class TFrmFileMerge;
class TFrmHistory;
class TFrmHistoryDetails;
class TFrmAdvancedGet;
class TFrmAdvancedCheckout;
class TFrmAdvancedUndo;
class TQRVProject;
class TFrmFileListNoComment;
class TFrmFileListComment;
class TFrmFileListCheckin;
class TFrmFileListAdd;
class TFrmOpenDialog;
class TFrmSynchronize;

class TQRVFormFactory : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVFormFactory)
 public:
  // The splash window, owned by the IDE's splash form (the first form among the application's
  // components without a component name) when there is one: the caller then hands it over
  // (release()) once it is shown. Without such a form, the caller's.
  virtual TFormPtr<TFrmSplash> CreateFrmSplash();
  // The login dialog (owned by the login dialog manager).
  virtual TFormPtr<TFrmLogin> CreateFrmLogin();
  // The operations' log window ("Log"), owned by the application object.
  virtual TFormPtr<TFrmExecuteLog> CreateFrmExecuteLog();
  // The error report's dialog, without owner.
  virtual TFormPtr<TFrmScanDebug> CreateFrmScanDebug();
  // The About box ("About").
  virtual TFormPtr<TFrmAbout> CreateFrmAbout();
  // The options dialog ("Options"); TFrmOptions::Execute shows it as the options command does.
  virtual TFormPtr<TFrmOptions> CreateFrmOptions();
  // The project tree dialogs for a database, each showing its tree from the root.
  virtual TFormPtr<TFrmOpenFromSS> CreateFrmOpenFromSS(ssapi::ComPtr<ssapi::IVSSDatabase> Database);
  virtual TFormPtr<TFrmOpenFromVCS> CreateFrmOpenFromVCS(
      ssapi::ComPtr<ssapi::IVSSDatabase> Database);
  virtual TFormPtr<TFrmAddProject> CreateFrmAddProject(ssapi::ComPtr<ssapi::IVSSDatabase> Database);
  virtual TFormPtr<TFrmOtherFiles> CreateFrmOtherFiles(ssapi::ComPtr<ssapi::IVSSDatabase> Database);
  // "Share Items" for a database, its tree shown from the root; and the question before a share.
  virtual TFormPtr<TFrmShare> CreateFrmShare(ssapi::ComPtr<ssapi::IVSSDatabase> Database);
  virtual TFormPtr<TFrmShareConfirm> CreateFrmShareConfirm(const std::string& Message,
                                                           bool RecurseAllowed);
  // The label dialog for an item of the database ("Label"), and "Explore Project".
  TFormPtr<TFrmLabel> CreateFrmLabel(ssapi::ComPtr<ssapi::IVSSDatabase> Database,
                                     ssapi::ComPtr<ssapi::IVSSItem> Item);
  TFormPtr<TFrmExploreProj> CreateFrmExploreProj(ssapi::ComPtr<ssapi::IVSSDatabase> Database);
  // The difference window over two files and SS.EXE's difference output between them.
  virtual TFormPtr<TFrmFileDiff> CreateFrmFileDiff(const std::string& LeftFile,
                                                   const std::string& RightFile,
                                                   const std::string& DiffOutput,
                                                   const std::string& LeftTitle,
                                                   const std::string& RightTitle);
  // The merge window ("File Merge") over two versions, the merged file and their differences.
  virtual TFormPtr<TFrmFileMerge> CreateFrmFileMerge(
      const std::string& LeftFile, const std::string& RightFile, const std::string& MergedFile,
      const std::string& DiffOutput, const std::string& LeftTitle, const std::string& RightTitle);
  // The advanced option panels of the file list dialogs, owned by the dialog (Owner).
  virtual TFormPtr<TFrmAdvancedGet> CreateFrmAdvancedGet(vcl::TComponent* Owner);
  virtual TFormPtr<TFrmAdvancedCheckout> CreateFrmAdvancedCheckout(vcl::TComponent* Owner);
  virtual TFormPtr<TFrmAdvancedUndo> CreateFrmAdvancedUndo(vcl::TComponent* Owner);
  // The file list dialogs for a command about the project (not owned; may be nullptr).
  virtual TFormPtr<TFrmFileListNoComment> CreateFrmFileListNoComment(TQRVProject* Project);
  virtual TFormPtr<TFrmFileListComment> CreateFrmFileListComment(TQRVProject* Project);
  virtual TFormPtr<TFrmFileListCheckin> CreateFrmFileListCheckin(TQRVProject* Project);
  virtual TFormPtr<TFrmFileListAdd> CreateFrmFileListAdd(TQRVProject* Project);
  // The SourceSafe strip of the IDE's open dialogs, owned by the dialog's window (Owner).
  virtual TFormPtr<TFrmOpenDialog> CreateFrmOpenDialog(vcl::TComponent* Owner);
  // The history window ("History"), and its details dialog over a history window (not owned).
  virtual TFormPtr<TFrmHistory> CreateFrmHistory();
  virtual TFormPtr<TFrmHistoryDetails> CreateFrmHistoryDetails(TFrmHistory* History);
  // The synchronize dialog, made without a project.
  virtual TFormPtr<TFrmSynchronize> CreateFrmSynchronize();
  // The SourceSafe explorer ("Project Explorer"), one for the process and kept here, not the
  // caller's: made for the database when none exists, then switched to the database and shown
  // from Path. It frees itself when it closes, or goes with the factory.
  virtual TFrmExplorer* CreateFrmExplorer(ssapi::ComPtr<ssapi::IVSSDatabase> Database,
                                          const std::string& Path);
  TFrmExplorer* Explorer() const { return explorer_; }
  // The explorer tells its end, so that the next request makes a new one.
  void ExplorerClosed(const TFrmExplorer* Closed);

 protected:
  TQRVFormFactory() = default;
  void Finalize() override;

 private:
  TFrmExplorer* explorer_ = nullptr;
};

TQRVFormFactory* QRVFormFactory();

}  // namespace qrv

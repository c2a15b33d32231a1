#pragma once
// The login dialog: user name, password and one of SourceSafe's listed databases (or a srcsafe.ini
// picked by browsing, which joins the list). OK opens the database; the dialog closes only when
// that worked, and otherwise shows the reason in its status line.

#include <memory>
#include <string>

#include "addin/forms/TQRVForm.h"
#include "addin/settings/TRegVSS.h"
#include "ssapi/SourceSafe.h"
#include "vcl/ComboBox.h"
#include "vcl/Dialogs.h"
#include "vcl/StatusBar.h"
#include "vcl/StdCtrls.h"

namespace qrv {

class TFrmLogin : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmLogin)
 public:
  explicit TFrmLogin(vcl::TComponent* AOwner = nullptr);
  ~TFrmLogin() override;

  // Fills the boxes for a new login: the user name, an empty password, the listed databases with
  // the one of IniPath selected (else SourceSafe's current one, else the first), and the focus on
  // the password when a user name is given, else on the user name.
  virtual void Prepare(const std::string& User, const std::string& IniPath);

  // What the last successful OK gave.
  std::string UserName;
  std::string Password;
  ssapi::ComPtr<ssapi::IVSSDatabase> Database;
  bool SavePassword = true;
  // The srcsafe.ini asked for by Prepare, and the one of the selected database.
  std::string RequestedIni;
  std::string SelectedIni;

  vcl::TLabel* lblUser = nullptr;
  vcl::TEdit* edUser = nullptr;
  vcl::TLabel* lblPassword = nullptr;
  vcl::TEdit* edPassword = nullptr;
  vcl::TLabel* lblDataBases = nullptr;
  vcl::TComboBox* cboxDataBases = nullptr;
  vcl::TLabel* lblSrcsafePath = nullptr;
  vcl::TEdit* edSrcsafePath = nullptr;
  vcl::TButton* ButtonBrowse = nullptr;
  vcl::TCheckBox* chkbSavePassword = nullptr;
  vcl::TButton* btnOK = nullptr;
  vcl::TButton* btnCancel = nullptr;
  vcl::TStatusBar* sbarLoginStatus = nullptr;
  vcl::TOpenDialog* opendSrcSafe = nullptr;

  // The form value that keeps the state of the save box.
  static constexpr const char* SavePassValueName = "SavePass";

 protected:
  // The save box as stored when the dialog opens; stored again when it closes.
  void DoShow() override;
  void DoHide() override;

 private:
  void DataBaseChanged();
  // The selected database's srcsafe.ini into SelectedIni and the path box (shortened to the
  // width of the user box unless the path box has the focus).
  void ShowSelectedPath();
  void OkClick();
  void BrowseClick();
  std::unique_ptr<TRegVSS> regVSS_;
};

// Path shortened to fit Width pixels on Canvas: folders after the drive give way to "..." from
// the left ("C:\...\Common\srcsafe.ini"), the file name stays whole.
std::string MinimizePath(const std::string& Path, vcl::TCanvas& Canvas, int Width);

}  // namespace qrv

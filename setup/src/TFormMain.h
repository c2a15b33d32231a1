#pragma once
// Setup's one window: the title, the licence, the install folder with its Browse button, OK and
// Cancel. OK installs the distribution into the folder; the installer does the work.

#include <string>

#include "SetupKind.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace setup {

class TFormMain : public vcl::TForm {
  RTL_DECLARE_CLASS(TFormMain)
 public:
  // kind: the distribution found in sourceFolder, the folder setup runs in.
  TFormMain(vcl::TComponent* AOwner, TSetupKind kind, std::string sourceFolder);

  vcl::TLabel* lblTitle;
  vcl::TMemo* MemoLicense;
  vcl::TLabel* lblDirectory;
  vcl::TEdit* edDirectory;
  vcl::TButton* BtnBrowse;
  vcl::TButton* btnOk;
  vcl::TButton* BtnCancel;

 private:
  void FormCreate(vcl::TObject* Sender);
  void BtnBrowseClick(vcl::TObject* Sender);
  void btnOkClick(vcl::TObject* Sender);
  void BtnCancelClick(vcl::TObject* Sender);

  TSetupKind kind_;
  std::string sourceFolder_;
};

}  // namespace setup

#pragma once
// The About box: the product, the add-in library's file version, the host IDE and the installed
// SourceSafe version, with the contact e-mail address and the web site opened through the shell.
// It sits with the SourceSafe access because its SourceSafe line asks the automation server.

#include <string>

#include "addin/forms/TQRVForm.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace qrv {

class TFrmAbout : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmAbout)
 public:
  explicit TFrmAbout(vcl::TComponent* AOwner = nullptr);

  // The FileVersion of the add-in library named by "DllName" under RegRoot; empty when the value,
  // the file or its version table is missing.
  static std::string LibraryFileVersion();
  // "Not Installed", "5.0" or "6.0" for GetSourceSafeVersion's 0, 5 and 6.
  static std::string SourceSafeVersionText(int Version);

  vcl::TImage* imgDelphi = nullptr;
  vcl::TImage* imgCBuilder = nullptr;
  vcl::TImage* imgSourceSafe = nullptr;
  vcl::TLabel* LabelProduct = nullptr;
  vcl::TLabel* LabelDescription = nullptr;
  vcl::TLabel* LabelVersion = nullptr;
  vcl::TLabel* lblIDE = nullptr;
  vcl::TLabel* lblSSVer = nullptr;
  vcl::TBevel* Bevel = nullptr;
  vcl::TLabel* lblEmailPrompt = nullptr;
  vcl::TLabel* lblEmail = nullptr;
  vcl::TLabel* lblWebSitePrompt = nullptr;
  vcl::TLabel* lblWebSite = nullptr;
  vcl::TButton* ButtonOk = nullptr;

  // Open "mailto:" + the address, and the web site, through the shell (hourglass meanwhile).
  void lblEmailClick();
  void lblWebSiteClick();

 private:
  void FormCreate();
};

}  // namespace qrv

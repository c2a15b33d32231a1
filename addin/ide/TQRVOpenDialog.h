#pragma once
// Puts the SourceSafe strip into the IDE's file and project open dialogs while they are shown:
// its button lets the user pick a file from SourceSafe, which the IDE's dialog then opens as if
// the user had chosen it there.
#include <memory>

#include "addin/forms/TQRVForm.h"
#include "addin/ide/TComponentWatch.h"
#include "vcl/Dialogs.h"

namespace qrv {

class TQRVActiveProjects;
class TFrmOpenDialog;

class TQRVOpenDialog {
 public:
  static constexpr const char* FileDialogName = "OpenFileDialog";
  static constexpr const char* ProjectDialogName = "OpenProjectDialog";
  static constexpr int FileNameBoxID = 1152;
  static constexpr int OkButtonID = 1;

  // Takes over the show and close events of the IDE main form's open dialogs (activeProjects: not
  // owned).
  explicit TQRVOpenDialog(TQRVActiveProjects* activeProjects);
  // Gives the dialogs their previous events back.
  ~TQRVOpenDialog();
  TQRVOpenDialog(const TQRVOpenDialog&) = delete;
  TQRVOpenDialog& operator=(const TQRVOpenDialog&) = delete;

  // The strip of the dialog being shown; nullptr when none is.
  TFrmOpenDialog* Strip() const { return strip_.get(); }
  // What the strip's button does (the dialog being shown).
  void OpenFromSourceSafe(vcl::TOpenDialog* dialog);

 private:
  struct THooked {
    vcl::TOpenDialog* dialog = nullptr;  // the IDE's; nullptr once freed or when missing
    vcl::TNotifyEvent previousShow;
    vcl::TNotifyEvent previousClose;
  };
  void Hook(THooked& hooked, const char* name);
  void Unhook(THooked& hooked);
  void DialogShow(THooked& hooked, vcl::TObject* Sender);
  void DialogClose(THooked& hooked, vcl::TObject* Sender);

  std::unique_ptr<TComponentWatch> watch_;
  THooked fileDialog_;
  THooked projectDialog_;
  TFormPtr<TFrmOpenDialog> strip_;
  TQRVActiveProjects* activeProjects_;
};

}  // namespace qrv

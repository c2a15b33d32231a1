/*
 * Swaps the OnShow and OnClose handlers of two dialogs, looked up by name on the main form, for
 * its own, which call the earlier handlers first. Showing a dialog builds a strip under its client
 * area and enlarges the window; closing it destroys the strip. The strip's button runs the
 * SourceSafe command and feeds a returned name to the dialog as typed text and an OK click. The
 * installed handlers capture this object, so the destructor has to put the earlier ones back.
 */
#include "addin/ide/TQRVOpenDialog.h"

#include "addin/forms/TQRVFormFactory.h"
#include "addin/ide/TFrmOpenDialog.h"
#include "addin/operations/TQRVCommandsFactory.h"
#include "addin/operations/TQRVProjectCommands.h"
#include "addin/sourcesafe/TQRVActiveProjects.h"
#include "vcl/Forms.h"
#include "vcl/Windows.h"

namespace qrv {

TQRVOpenDialog::TQRVOpenDialog(TQRVActiveProjects* activeProjects)
    : watch_(std::make_unique<TComponentWatch>()), activeProjects_(activeProjects) {
  Hook(fileDialog_, FileDialogName);
  Hook(projectDialog_, ProjectDialogName);
}

TQRVOpenDialog::~TQRVOpenDialog() {
  Unhook(fileDialog_);
  Unhook(projectDialog_);
}

// The lookup happens once, at construction: without a main form or a matching component the entry
// stays null and Unhook skips it.
void TQRVOpenDialog::Hook(THooked& hooked, const char* name) {
  vcl::TCustomForm* mainForm = vcl::Application()->MainForm();
  hooked.dialog =
      mainForm ? dynamic_cast<vcl::TOpenDialog*>(mainForm->FindComponent(name)) : nullptr;
  if (!hooked.dialog) return;
  watch_->Watch(hooked.dialog, [&hooked] { hooked.dialog = nullptr; });
  // Saved before the assignments below overwrite them, since DialogShow, DialogClose and Unhook
  // all rely on these copies.
  hooked.previousShow = hooked.dialog->OnShow;
  hooked.previousClose = hooked.dialog->OnClose;
  hooked.dialog->OnShow = [this, &hooked](vcl::TObject* Sender) { DialogShow(hooked, Sender); };
  hooked.dialog->OnClose = [this, &hooked](vcl::TObject* Sender) { DialogClose(hooked, Sender); };
}

void TQRVOpenDialog::Unhook(THooked& hooked) {
  if (!hooked.dialog) return;
  hooked.dialog->OnShow = hooked.previousShow;
  hooked.dialog->OnClose = hooked.previousClose;
}

void TQRVOpenDialog::DialogShow(THooked& hooked, vcl::TObject* Sender) {
  if (hooked.previousShow) hooked.previousShow(Sender);
  vcl::TOpenDialog* dialog = hooked.dialog;
  const vcl::HWND window = vcl::GetParent(dialog->Handle());
  if (!window) return;
  // Both rectangles are read before the window grows, so the old client height becomes the strip's
  // top.
  vcl::TRect client, frame, ok;
  vcl::GetClientRect(window, client);
  vcl::GetWindowRect(window, frame);

  strip_ = QRVFormFactory()->CreateFrmOpenDialog(dialog->DialogForm());
  TFrmOpenDialog* strip = strip_.get();
  strip->SetParentWindow(window);
  strip->SetBounds(0, client.Height(), client.Width(), TFrmOpenDialog::StripHeight);
  // With a client width of 400 the line runs from 8 to 392 and the label starts at 16.
  strip->bvlTopLine->SetBounds(8, strip->bvlTopLine->Top(), client.Width() - 16,
                               strip->bvlTopLine->Height());
  strip->lblOpenFromSS->SetLeft(strip->bvlTopLine->Left() + 8);
  // Both rectangles are in screen coordinates, so the difference is an offset within the window:
  // OK at 500 in a frame at 100 gives 397.
  if (vcl::HWND okButton = vcl::GetDlgItem(window, OkButtonID);
      okButton && vcl::GetWindowRect(okButton, ok))
    strip->btnSourceSafe->SetBounds(ok.Left - frame.Left - 3, strip->btnSourceSafe->Top(),
                                    ok.Width(), ok.Height());
  strip->btnSourceSafe->OnClick = [this, dialog](vcl::TObject*) { OpenFromSourceSafe(dialog); };
  strip->Show();
  vcl::MoveWindow(window, frame.Left, frame.Top, frame.Width(),
                  frame.Height() + TFrmOpenDialog::StripHeight);
}

void TQRVOpenDialog::DialogClose(THooked& hooked, vcl::TObject* Sender) {
  if (hooked.previousClose) hooked.previousClose(Sender);
  strip_.reset();
}

void TQRVOpenDialog::OpenFromSourceSafe(vcl::TOpenDialog* dialog) {
  std::string fileName;
  QRVCommandsFactory()->CreateProjectCommands()->OpenFromSourceSafe(
      activeProjects_ ? activeProjects_->GetCurrentProject() : nullptr, fileName);
  if (fileName.empty()) return;
  const vcl::HWND window = vcl::GetParent(dialog->Handle());
  const vcl::HWND fileNameBox = vcl::GetDlgItem(window, FileNameBoxID);
  vcl::SetWindowText(fileNameBox, fileName);
  // SendMessage returns only after the dialog has handled the click, so the window may be gone by
  // the next statement.
  if (vcl::HWND okButton = vcl::GetDlgItem(window, OkButtonID))
    vcl::SendMessage(window, vcl::WM_COMMAND, vcl::MakeWParam(OkButtonID, vcl::BN_CLICKED),
                     reinterpret_cast<vcl::LPARAM>(okButton));
  // The dialog may have stayed open (a file it refuses).
  if (vcl::IsWindow(fileNameBox)) {
    vcl::SetWindowText(fileNameBox, "");
    vcl::SetFocus(fileNameBox);
  }
}

}  // namespace qrv

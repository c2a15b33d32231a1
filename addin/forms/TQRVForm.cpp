/*
 * Gives the add-in's windows a shared look, a remembered placement and common hint handling.
 * DoCreate restores the placement once the design is complete, and BeforeDestruction saves it
 * while the derived form still exists; a flag for each keeps repeated calls harmless.
 */
#include "addin/forms/TQRVForm.h"

#include "addin/forms/TQRVExceptionHandler.h"
#include "addin/forms/TQRVHelpHintWindow.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "rtl/Strings.h"
#include "vcl/StatusBar.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVForm, vcl::TForm)

void TFormDeleter::operator()(vcl::TCustomForm* Form) const {
  if (!Form) return;
  // Must come before delete: once the destructors run, the form no longer has its derived class,
  // under whose name the placement is stored.
  Form->BeforeDestruction();
  delete Form;
}

TQRVForm::TQRVForm(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);
  SetScaled(false);
  SetShowHint(true);
  SetBorderIcons({vcl::biSystemMenu});
  WindowSettings = QRVRegFactory()->CreateRegWindow();
  // Read once, so a changed option reaches windows made afterwards.
  ShowHints = QRVRegFactory()->CreateRegOptions()->GetShowHints();
}

TQRVForm::~TQRVForm() = default;

void TQRVForm::DoCreate() {
  if (!placementRestored_) {
    // Set before the call, so a restore that raises is not tried again.
    placementRestored_ = true;
    RestorePlacement();
  }
  vcl::TForm::DoCreate();
}

void TQRVForm::RestorePlacement() {
  if (BorderStyle() == vcl::bsSizeable || BorderStyle() == vcl::bsSizeToolWin)
    WindowSettings->LoadPlacement(*this);
}

void TQRVForm::SavePlacement() { WindowSettings->SavePlacement(*this); }

void TQRVForm::BeforeDestruction() {
  if (!placementSaved_) {
    placementSaved_ = true;
    // Runs inside destructors: a refused registry write is reported, never thrown from here.
    try {
      SavePlacement();
    } catch (...) {
      ReportCurrentException(this);
    }
  }
  vcl::TForm::BeforeDestruction();
}

bool TQRVForm::ShowHelpHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) {
  if (!HintInfo.HintControl || HintInfo.HintControl->Owner() != this) return false;
  CanShow = ShowHints;
  HintInfo.HintWindowClass = &TQRVHelpHintWindow::StaticClass();
  HintInfo.HintMaxWidth = HelpHintMaxWidth;
  HintInfo.HideTimeout = vcl::Application()->HintHidePause() + HelpHintExtraHideMs;
  // Runs before the status bar step so that a help number never shows there: "1250" is emptied,
  // while "Save" and "0" both give 0 and stay.
  if (rtl::StrToIntDef(HintStr, 0) != 0) HintStr.clear();
  auto* status = dynamic_cast<vcl::TStatusBar*>(FindComponent("sbarStatus"));
  if (status && status->SimplePanel() && !HintStr.empty()) status->SetSimpleText(HintStr);
  return true;
}

}  // namespace qrv

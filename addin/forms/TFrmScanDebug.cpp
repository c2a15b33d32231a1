/*
 * Builds in code a dialog that serves first as a progress window with a Cancel button and then as
 * an error report. ShowProgress shows it modeless, so the caller goes on working, and a click on
 * the button reaches the caller through OnCancel. ShowReport then fills the memo and runs the same
 * form modally, with the memo hidden until Details is clicked. The caption of btnOK is the state
 * that tells the two phases apart.
 */
#include "addin/forms/TFrmScanDebug.h"

#include "vcl/Forms.h"
#include "vcl/Graphics.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmScanDebug, TQRVForm)

namespace {
constexpr int kWidth = 600;
constexpr int kIconSize = 32;
}  // namespace

TFrmScanDebug::TFrmScanDebug(vcl::TComponent* AOwner) : TQRVForm(AOwner) {
  SetName("FrmScanDebug");
  SetFormStyle(vcl::fsStayOnTop);
  SetBorderStyle(vcl::bsDialog);
  // Without border icons there is no close box, so the user leaves through btnOK.
  SetBorderIcons({});
  SetPosition(vcl::poScreenCenter);
  SetWidth(kWidth);
  SetHeight(ProgressHeight);

  // The form is passed as owner to each control and frees them with itself; SetParent only decides
  // where they are shown.
  imgError = new vcl::TImage(this);
  imgError->SetName("imgError");
  imgError->SetParent(this);
  imgError->SetBounds(10, 8, kIconSize, kIconSize);
  DrawErrorIcon();

  lblError = new vcl::TLabel(this);
  lblError->SetName("lblError");
  lblError->SetParent(this);
  lblError->SetWordWrap(true);
  lblError->SetBounds(52, 8, kWidth - 70, 30);

  btnOK = new vcl::TButton(this);
  btnOK->SetName("btnOK");
  btnOK->SetParent(this);
  btnOK->SetCaption("OK");
  btnOK->SetDefault(true);
  // Being both default and cancel button, it answers Enter as well as Esc, in either phase.
  btnOK->SetCancel(true);
  // The modal result closes the form only under ShowModal; during progress a click leaves it open.
  btnOK->SetModalResult(vcl::mrOk);
  btnOK->SetBounds(kWidth / 2 - 90, 42, 80, 25);
  btnOK->OnClick = [this](vcl::TObject* Sender) { btnOKClick(Sender); };

  btnDetails = new vcl::TButton(this);
  btnDetails->SetName("btnDetails");
  btnDetails->SetParent(this);
  btnDetails->SetCaption("De&tails >>");
  btnDetails->SetHint("Click here to get detailed information about the error");
  btnDetails->SetShowHint(true);
  btnDetails->SetEnabled(false);
  // The two buttons span 210 to 290 and 310 to 390, evenly about the middle at 300.
  btnDetails->SetBounds(kWidth / 2 + 10, 42, 80, 25);
  btnDetails->OnClick = [this](vcl::TObject* Sender) { btnDetailsClick(Sender); };

  memoError = new vcl::TMemo(this);
  memoError->SetName("memoError");
  memoError->SetParent(this);
  memoError->SetReadOnly(true);
  memoError->Font()->SetStyle({vcl::fsBold});
  memoError->SetScrollBars(vcl::ssBoth);
  memoError->SetWordWrap(false);
  memoError->SetHint("Please copy this information into an error report for Brantmoor");
  memoError->SetShowHint(true);
  memoError->SetBounds(8, 76, kWidth - 22, DetailsHeight - 76 - 36);
  memoError->SetVisible(false);
  AfterConstruction();
}

void TFrmScanDebug::DrawErrorIcon() {
  vcl::TBitmap* picture = imgError->Picture()->Bitmap();
  picture->SetSize(kIconSize, kIconSize);
  vcl::TCanvas* canvas = picture->Canvas();
  // The background colour fills the corners that the ellipse leaves free.
  canvas->Brush()->SetColor(vcl::clBtnFace);
  canvas->FillRect(vcl::TRect{0, 0, kIconSize, kIconSize});
  canvas->Brush()->SetColor(vcl::clRed);
  canvas->Pen()->SetColor(vcl::RGB(128, 0, 0));
  canvas->Ellipse(1, 1, kIconSize - 1, kIconSize - 1);
  canvas->Pen()->SetColor(vcl::clWhite);
  canvas->Pen()->SetWidth(3);
  canvas->MoveTo(10, 10);
  canvas->LineTo(22, 22);
  canvas->MoveTo(21, 10);
  canvas->LineTo(9, 22);
  imgError->Invalidate();
}

void TFrmScanDebug::ShowProgress(const std::string& Message) {
  SetCaption("Please wait...");
  lblError->SetCaption(Message);
  memoError->SetVisible(false);
  memoError->Lines()->Clear();
  btnDetails->SetEnabled(false);
  // btnOKClick compares this text, so it must change there too if it changes here.
  btnOK->SetCaption("Cancel");
  SetHeight(ProgressHeight);
  Show();
  // Paints at once, without waiting for the message loop, which a busy caller may not reach for a
  // while.
  Update();
}

// Height and memo visibility are left as they are; ShowProgress is what brings the form back to
// its small layout.
void TFrmScanDebug::ShowReport(const std::string& ReportText) {
  SetCaption("Quorvane error");
  btnDetails->SetEnabled(true);
  btnOK->SetCaption("OK");
  memoError->Lines()->SetText(ReportText);
  ShowModal();
}

// Opens the details one way only: the button disables itself, and there is no folding back.
void TFrmScanDebug::btnDetailsClick(vcl::TObject*) {
  btnDetails->SetEnabled(false);
  SetHeight(DetailsHeight);
  memoError->SetVisible(true);
}

void TFrmScanDebug::btnOKClick(vcl::TObject*) {
  // OnCancel may be unset, and then a click during progress does nothing here.
  if (btnOK->Caption() == "Cancel" && OnCancel) OnCancel(this);
}

}  // namespace qrv

/*
 * Builds a modal yes/no question whose size follows its message, and wraps showing it in one
 * function. The constructor lays the controls out from top to bottom: the measured message gives
 * the label and window width, the label's final height places the check box, and that in turn
 * places the buttons and the window's bottom edge. These steps therefore depend on their order.
 * ConfirmShare has the form factory make the box, runs it and reads the check box before the box
 * goes away.
 */
#include "addin/viewers/TFrmShareConfirm.h"

#include "addin/forms/TQRVFormFactory.h"
#include "vcl/Graphics.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmShareConfirm, TQRVForm)

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// A blue disc with a white question mark, as the system's question icon.
void DrawQuestion(vcl::TBitmap& Picture) {
  Picture.SetSize(kIconSize, kIconSize);
  vcl::TCanvas* canvas = Picture.Canvas();
  canvas->Brush()->SetColor(vcl::clBtnFace);
  // The disc leaves the bitmap's corners uncovered, so they get the button face colour first.
  canvas->FillRect({0, 0, kIconSize, kIconSize});
  canvas->Pen()->SetColor(vcl::RGB(0, 40, 140));
  canvas->Brush()->SetColor(vcl::RGB(40, 90, 210));
  canvas->Ellipse(1, 1, kIconSize - 1, kIconSize - 1);
  canvas->Font()->SetColor(vcl::clWhite);
  canvas->Font()->SetSize(16);
  canvas->Font()->SetStyle({vcl::fsBold});
  // With a clear brush the text is drawn without a background box, which would otherwise cover
  // part of the disc.
  canvas->Brush()->SetStyle(vcl::bsClear);
  const int width = canvas->TextWidth("?");
  const int height = canvas->TextHeight("?");
  canvas->TextOut((kIconSize - width) / 2, (kIconSize - height) / 2, "?");
}

}  // namespace

TFrmShareConfirm::TFrmShareConfirm(vcl::TComponent* AOwner, bool RecurseAllowed,
                                   const std::string& Message)
    : TQRVForm(AOwner) {
  SetName("FrmShareConfirm");
  SetCaption("Source Safe");
  SetBorderStyle(vcl::bsDialog);
  SetBorderIcons({vcl::biSystemMenu});
  SetPosition(vcl::poScreenCenter);
  SetScaled(false);

  ImageQuestion = new vcl::TImage(this);
  ImageQuestion->SetName("ImageQuestion");
  ImageQuestion->SetParent(this);
  ImageQuestion->SetBounds(kMargin, kMargin, kIconSize, kIconSize);
  DrawQuestion(*ImageQuestion->Picture()->Bitmap());

  lblMsg = new vcl::TLabel(this);
  lblMsg->SetName("lblMsg");
  lblMsg->SetParent(this);
  lblMsg->SetAutoSize(false);
  lblMsg->SetWordWrap(true);
  lblMsg->SetCaption(Message);
  vcl::TBitmap measure;
  measure.Canvas()->Font()->Assign(lblMsg->Font());
  const int textWidth = measure.Canvas()->TextWidth(Message);
  // A text 200 pixels wide gives a label of 205 and a client width of 305. From 495 on, the label
  // stays at 500 and the text wraps.
  const int labelWidth = textWidth >= WrapFrom ? WrapWidth : textWidth + 5;
  lblMsg->SetBounds(kMargin + kIconSize + 16, kMargin + 8, labelWidth, 13);
  lblMsg->SetAutoSize(true);  // with word wrap: the height grows to the wrapped lines
  SetClientWidth(labelWidth + 100);

  ChkBoxRecurse = new vcl::TCheckBox(this);
  ChkBoxRecurse->SetName("ChkBoxRecurse");
  ChkBoxRecurse->SetParent(this);
  ChkBoxRecurse->SetCaption("Recurse Directories");
  ChkBoxRecurse->SetHint("Share this project and all sub projects");
  // The check box goes below the label or the picture, whichever reaches lower. The picture ends
  // at 12 + 32 = 44, so a label starting at 20 and up to 24 high puts the check box at 54.
  const int checkTop = std::max(lblMsg->Top() + lblMsg->Height(), kMargin + kIconSize) + 10;
  ChkBoxRecurse->SetBounds(lblMsg->Left(), checkTop, 160, 17);
  ChkBoxRecurse->SetEnabled(RecurseAllowed);

  const int buttonTop = checkTop + 17 + 12;
  const int middle = ClientWidth() / 2;
  BtnYes = new vcl::TButton(this);
  BtnYes->SetName("BtnYes");
  BtnYes->SetParent(this);
  BtnYes->SetCaption("&Yes");
  // Yes starts 82 pixels left of the middle, and No follows it after a gap of 5, so the pair of
  // 155 pixels is roughly centred.
  BtnYes->SetBounds(middle - 7 - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
  BtnYes->SetDefault(true);
  BtnYes->SetModalResult(vcl::mrYes);
  BtnNo = new vcl::TButton(this);
  BtnNo->SetName("BtnNo");
  BtnNo->SetParent(this);
  BtnNo->SetCaption("&No");
  BtnNo->SetBounds(BtnYes->Left() + kButtonWidth + 5, buttonTop, kButtonWidth, kButtonHeight);
  BtnNo->SetCancel(true);
  BtnNo->SetModalResult(vcl::mrNo);
  SetClientHeight(buttonTop + kButtonHeight + kMargin);
  SetActiveControl(BtnYes);

  AfterConstruction();
}

vcl::TModalResult ConfirmShare(const std::string& Message, bool& Recurse) {
  TFormPtr<TFrmShareConfirm> box = QRVFormFactory()->CreateFrmShareConfirm(Message, Recurse);
  const vcl::TModalResult result = box->ShowModal();
  // The state is read whatever the answer was, so a caller should look at the result before using
  // Recurse.
  Recurse = box->ChkBoxRecurse->Checked();
  return result;
}

}  // namespace qrv

/*
 * Shows a borderless navy window in the middle of the screen with the given title and a loading
 * line, redrawn in full on each paint.
 */
#include "SplashForm.h"

namespace hostide {

RTL_DEFINE_CLASS(TSplashForm, vcl::TForm)

TSplashForm::TSplashForm(vcl::TComponent* AOwner, const std::string& title)
    : vcl::TForm(AOwner), title_(title) {
  SetBorderStyle(vcl::bsNone);
  SetPosition(vcl::poScreenCenter);
  SetBounds(0, 0, 420, 180);
  SetColor(vcl::clNavy);
  SetCaption(title_);
}

void TSplashForm::Paint() {
  vcl::TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(vcl::clNavy);
  canvas->FillRect(ClientRect());
  canvas->Font()->SetName("Arial");
  canvas->Font()->SetSize(20);
  canvas->Font()->SetColor(vcl::clWhite);
  // Set after the fill, which needs the solid brush; it keeps the text from painting its own
  // background.
  canvas->Brush()->SetStyle(vcl::bsClear);
  canvas->TextOut(24, 60, title_);
  canvas->Font()->SetSize(9);
  canvas->TextOut(24, 130, "Loading...");
  vcl::TForm::Paint();
}

}  // namespace hostide

/*
 * Builds a borderless splash form holding a framed panel, which in turn holds a stretched image
 * whose picture is drawn in code. The constructor sizes the form, creates the controls and draws
 * the picture, then samples the frame colours from its pixels, so the drawing has to come first.
 * The texts come from QRVGlobals, which must therefore be obtainable when the form is created.
 */
#include "addin/start/TFrmSplash.h"

#include "addin/core/Globals.h"

namespace qrv {

RTL_DEFINE_CLASS(TSplashPanel, vcl::TPanel)
RTL_DEFINE_CLASS(TFrmSplash, TQRVForm)

namespace {
// The picture is drawn at this size and shown scaled to the panel's inside.
constexpr int kPictureWidth = 440;
constexpr int kPictureHeight = 120;

// Mixes each 8-bit channel separately; step 0 gives from and step == steps gives to, so steps must
// not be zero. Multiplying before dividing keeps the integer fraction: red from 14 to 92 at step
// 220 of 439 is 14 + 17160 / 439 = 53.
vcl::TColor Blend(vcl::TColor from, vcl::TColor to, int step, int steps) {
  auto channel = [&](int shift) {
    int a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    return a + (b - a) * step / steps;
  };
  return vcl::RGB(channel(0), channel(8), channel(16));
}
}  // namespace

TSplashPanel::TSplashPanel(vcl::TComponent* AOwner) : vcl::TPanel(AOwner) {
  SetBevelOuter(vcl::bvNone);
  SetBevelInner(vcl::bvNone);
  SetBorderWidth(FrameWidth);  // keeps the aligned picture inside the frame
}

// Doesn't call the inherited Paint, so no caption or bevel is drawn; the aligned image covers the
// inside.
void TSplashPanel::Paint() {
  vcl::TRect r = ClientRect();
  vcl::Frame3D(Canvas(), r, FrameTopColor, FrameBottomColor, FrameWidth);
}

TFrmSplash::TFrmSplash(vcl::TComponent* AOwner) : TQRVForm(AOwner) {
  SetName("FrmSplash");
  SetBorderStyle(vcl::bsNone);
  SetBorderIcons({});
  SetFormStyle(vcl::fsStayOnTop);
  // Keeps the picture's proportions inside the frame: 120 * (370 - 6) / 440 + 6 = 105.
  int height = kPictureHeight * (SplashWidth - 2 * TSplashPanel::FrameWidth) / kPictureWidth +
               2 * TSplashPanel::FrameWidth;
  SetClientWidth(SplashWidth);
  SetClientHeight(height);

  pnlSplash = new TSplashPanel(this);
  pnlSplash->SetName("pnlSplash");
  pnlSplash->SetParent(this);
  pnlSplash->SetAlign(vcl::alClient);

  imgSplash = new vcl::TImage(this);
  imgSplash->SetName("imgSplash");
  imgSplash->SetParent(pnlSplash);
  imgSplash->SetAlign(vcl::alClient);
  imgSplash->SetStretch(true);

  vcl::TBitmap* picture = imgSplash->Picture()->Bitmap();
  DrawPicture(*picture);
  pnlSplash->FrameTopColor = picture->Pixel(430, 40);
  // Read before the top row is redrawn below; the gradient starts here, so this is its dark end.
  pnlSplash->FrameBottomColor = picture->Pixel(0, 0);
  // The picture's top row takes the colour just inside it.
  vcl::TCanvas* canvas = picture->Canvas();
  canvas->Pen()->SetColor(picture->Pixel(1, 1));
  canvas->MoveTo(0, 0);
  // LineTo leaves out its end point, so ending at Width() still paints the last column.
  canvas->LineTo(picture->Width(), 0);
  imgSplash->Invalidate();
}

void TFrmSplash::DrawPicture(vcl::TBitmap& Picture) {
  Picture.SetSize(kPictureWidth, kPictureHeight);
  vcl::TCanvas* canvas = Picture.Canvas();
  const vcl::TColor dark = vcl::RGB(14, 26, 66), light = vcl::RGB(92, 132, 196);
  for (int x = 0; x < kPictureWidth; ++x) {
    canvas->Pen()->SetColor(Blend(dark, light, x, kPictureWidth - 1));
    canvas->MoveTo(x, 0);
    canvas->LineTo(x, kPictureHeight);
  }
  // A white rule under the name, and the name, what it does and the version.
  canvas->Brush()->SetColor(vcl::clWhite);
  canvas->FillRect(vcl::TRect{24, 68, 300, 70});
  // A clear brush lets the gradient show behind the letters; it is set after FillRect, which needs
  // the solid white.
  canvas->Brush()->SetStyle(vcl::bsClear);
  canvas->Font()->SetName("Arial");
  canvas->Font()->SetColor(vcl::clWhite);
  canvas->Font()->SetStyle({vcl::fsBold});
  canvas->Font()->SetSize(28);
  const TQRVGlobals* globals = QRVGlobals();
  canvas->TextOut(22, 16, globals->ProductName);
  canvas->Font()->SetStyle({});
  canvas->Font()->SetSize(9);
  canvas->TextOut(26, 78, globals->VCSName + " for Delphi and C++Builder");
  canvas->TextOut(26, 94, "Version " + globals->Version);
}

void TFrmSplash::PlaceBelow(const vcl::TCustomForm& Form) {
  SetBorderStyle(vcl::bsNone);
  // An owner at left 100 and 500 wide puts the splash at 100 + 130 / 2 = 165.
  SetBounds(Form.Left() + (Form.Width() - SplashWidth) / 2, Form.Top() + Form.Height(), SplashWidth,
            Height());
}

}  // namespace qrv

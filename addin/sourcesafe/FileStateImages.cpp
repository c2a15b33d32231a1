/*
 * Paints small page pictures in memory and appends them to an image list. Fuchsia serves as the
 * see-through colour, so nothing visible may be drawn in it.
 */
#include "addin/sourcesafe/FileStateImages.h"

#include "vcl/Graphics.h"

namespace qrv {

void AddFileImage(vcl::TImageList& Images, vcl::TColor Mark) {
  vcl::TBitmap image(16, 16);
  vcl::TCanvas* canvas = image.Canvas();
  canvas->Brush()->SetColor(vcl::clFuchsia);
  canvas->FillRect({0, 0, 16, 16});
  canvas->Pen()->SetColor(vcl::clGray);
  canvas->Brush()->SetColor(vcl::clWhite);
  canvas->Polygon({{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}});
  for (int y = 5; y < 13; y += 2) {
    canvas->MoveTo(5, y);
    canvas->LineTo(11, y);
  }
  if (Mark != vcl::clNone) {
    canvas->Pen()->SetColor(Mark);
    canvas->Brush()->SetColor(Mark);
    // Drawn last, so the mark covers the page's lower right corner.
    canvas->Rectangle(8, 9, 15, 16);
  }
  Images.AddMasked(&image, vcl::clFuchsia);
}

void AddFileStateImages(vcl::TImageList& Images) {
  // Call order sets the image order; in an empty list these get indexes 0, 1 and 2.
  AddFileImage(Images, vcl::clNone);
  AddFileImage(Images, vcl::clRed);
  AddFileImage(Images, vcl::clGreen);
}

}  // namespace qrv

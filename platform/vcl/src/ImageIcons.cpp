/*
 * Turns one picture of an image list into a Qt icon by drawing it onto two differently coloured
 * bitmaps and comparing them pixel by pixel.
 */
#include "ImageIcons.h"

#include <QImage>
#include <QPixmap>

#include "vcl/ImgList.h"

namespace vcl {

QIcon ImageListIcon(TImageList* Images, int Index) {
  if (!Images || Index < 0 || Index >= Images->Count()) return {};
  int w = Images->Width(), h = Images->Height();
  // Drawn twice on different backgrounds: where the two differ, the picture is transparent.
  TBitmap first(w, h), second(w, h);
  first.Canvas()->Brush()->SetColor(clFuchsia);
  first.Canvas()->FillRect(Rect(0, 0, w, h));
  second.Canvas()->Brush()->SetColor(clLime);
  second.Canvas()->FillRect(Rect(0, 0, w, h));
  Images->Draw(first.Canvas(), 0, 0, Index);
  Images->Draw(second.Canvas(), 0, 0, Index);
  QImage icon(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // An opaque red pixel is red in both and is copied; an untouched one is fuchsia here and
      // lime there, so it gets alpha 0.
      TColor a = first.Pixel(x, y), b = second.Pixel(x, y);
      icon.setPixel(x, y,
                    a == b ? qRgb(GetRValue(a), GetGValue(a), GetBValue(a)) : qRgba(0, 0, 0, 0));
    }
  return QIcon(QPixmap::fromImage(icon));
}

}  // namespace vcl

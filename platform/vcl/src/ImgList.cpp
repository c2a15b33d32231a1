/*
 * Stores equally sized pictures cut from bitmaps, each with a flag and a colour that tell Draw
 * which pixels to leave out. Both ways of adding end in AddPieces, which slices the source into
 * copies. A new width or height empties the list, since the stored pieces have the old size.
 * Changes to the set of pictures end in Changed, which fires OnChange.
 */
#include "vcl/ImgList.h"

#include <QImage>

#include "CanvasTarget.h"

namespace vcl {

RTL_DEFINE_CLASS(TImageList, TComponent)

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

TImageList::~TImageList() = default;

void TImageList::SetWidth(int Value) {
  if (Value == width_) return;
  width_ = Value;
  Clear();
}

void TImageList::SetHeight(int Value) {
  if (Value == height_) return;
  height_ = Value;
  Clear();
}

void TImageList::Changed() {
  if (OnChange) OnChange(this);
}

int TImageList::AddPieces(const TBitmap* Image, bool Masked, TColor MaskColor) {
  if (!Image || Image->Empty()) return -1;
  int first = Count();
  // Cuts a strip from left to right: with width_ 16, a 64 pixel strip gives 4 pieces, and 70
  // pixels still give 4. A source narrower than width_ gives one piece.
  int pieces = std::max(1, Image->Width() / width_);
  for (int i = 0; i < pieces; ++i) {
    auto piece = std::make_unique<TBitmap>(width_, height_);
    piece->Image()->Picture = Image->Image()
                                  ->Picture.copy(i * width_, 0, width_, height_)
                                  .convertToFormat(QImage::Format_RGB32);
    images_.push_back({std::move(piece), Masked, MaskColor});
  }
  Changed();
  return first;
}

int TImageList::Add(const TBitmap* Image, const TBitmap* Mask) {
  // A mask makes white mask pixels transparent: they are given the image's transparent colour.
  if (!Mask) return AddPieces(Image, false, clNone);
  TBitmap copy;
  copy.Assign(Image);
  QImage& img = copy.Image()->Picture;
  const QImage& mask = Mask->Image()->Picture;
  // Must stay the same colour as the clFuchsia passed to AddPieces below, or the masked pixels
  // would be drawn.
  const QRgb key = qRgb(255, 0, 255);
  for (int y = 0; y < img.height() && y < mask.height(); ++y)
    for (int x = 0; x < img.width() && x < mask.width(); ++x)
      if (qGray(mask.pixel(x, y)) > 127) img.setPixel(x, y, key);
  return AddPieces(&copy, true, clFuchsia);
}

int TImageList::AddMasked(const TBitmap* Image, TColor MaskColor) {
  return AddPieces(Image, true, MaskColor);
}

void TImageList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  images_.erase(images_.begin() + Index);
  Changed();
}

void TImageList::Clear() {
  if (images_.empty()) return;
  images_.clear();
  Changed();
}

void TImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) const {
  if (!Canvas || Index < 0 || Index >= Count()) return;
  const TEntry& e = images_[static_cast<std::size_t>(Index)];
  TBitmap* source = e.Image.get();
  TBitmap grey;
  if (!Enabled) {
    grey.Assign(source);
    QImage& img = grey.Image()->Picture;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        QRgb p = img.pixel(x, y);
        // Pixels of the mask colour keep it, so that they still drop out when the grey copy is
        // drawn.
        if (e.Masked && ColorToRGB(e.MaskColor) == RGB(qRed(p), qGreen(p), qBlue(p))) continue;
        // Squeezes the grey into the upper half of the range: 0 becomes 128, 100 becomes 178, 255
        // stays 255.
        int g = 128 + qGray(p) / 2;
        img.setPixel(x, y, qRgb(g, g, g));
      }
    source = &grey;
  }
  source->SetTransparent(e.Masked);
  if (e.Masked) source->SetTransparentColor(e.MaskColor);
  Canvas->Draw(X, Y, source);
}

void TImageList::GetBitmap(int Index, TBitmap* Image) const {
  if (!Image || Index < 0 || Index >= Count()) return;
  Image->Assign(images_[static_cast<std::size_t>(Index)].Image.get());
}

}  // namespace vcl

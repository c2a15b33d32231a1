/*
 * Keeps a picture in a QImage that can be painted on, drawn, loaded and saved, and wraps it in a
 * holder that creates the bitmap on demand. The bitmap owns both the image and a canvas bound to
 * it, so painting on the canvas changes the same pixels that Draw, Pixel and SaveToFile read.
 * Replacing the picture fires OnChange, but painting through the canvas does not. The holder
 * passes its bitmap's OnChange on as its own.
 */
#include <QImageReader>

#include <optional>

#include "CanvasTarget.h"
#include "rtl/Exception.h"
#include "vcl/Graphics.h"

namespace vcl {

RTL_DEFINE_ABSTRACT_CLASS(TGraphic, TPersistent)
RTL_DEFINE_CLASS(TBitmap, TGraphic)
RTL_DEFINE_CLASS(TPicture, TPersistent)

TBitmap::TBitmap()
    : image_(std::make_unique<TBitmapImage>()), canvas_(std::make_unique<TCanvas>()) {
  // The canvas keeps a plain pointer to the target. Later changes replace the Picture inside it,
  // not the target, so this one binding lasts for the bitmap's whole life.
  canvas_->BindTarget(image_.get());
}

TBitmap::TBitmap(int Width, int Height) : TBitmap() { SetSize(Width, Height); }

TBitmap::~TBitmap() { canvas_->BindTarget(nullptr); }

void TBitmap::Assign(const TPersistent* Source) {
  if (auto* b = dynamic_cast<const TBitmap*>(Source)) {
    // copy() takes separate pixels at once instead of sharing them until one side writes.
    image_->Picture = b->image_->Picture.copy();
    transparent_ = b->transparent_;
    transparentColor_ = b->transparentColor_;
    if (OnChange) OnChange(this);
    return;
  }
  TGraphic::Assign(Source);
}

bool TBitmap::Empty() const { return image_->Picture.isNull(); }
int TBitmap::Width() const { return image_->Picture.width(); }
int TBitmap::Height() const { return image_->Picture.height(); }
void TBitmap::SetWidth(int Width) { SetSize(Width, Height()); }
void TBitmap::SetHeight(int Height) { SetSize(Width(), Height); }

void TBitmap::SetSize(int Width, int Height) {
  if (Width == this->Width() && Height == this->Height()) return;
  QImage next;
  // A zero or negative side leaves next null, which is how a bitmap is emptied.
  if (Width > 0 && Height > 0) {
    next = QImage(Width, Height, QImage::Format_RGB32);
    next.fill(Qt::white);
    if (!image_->Picture.isNull()) {
      QPainter p(&next);
      // The old picture goes in unscaled at the top left: growing from 10 to 20 wide leaves ten
      // white columns on the right, shrinking crops. The painter closes with this block, before
      // the image is handed over.
      p.drawImage(0, 0, image_->Picture);
    }
  }
  image_->Picture = next;
  if (OnChange) OnChange(this);
}

bool TBitmap::LoadSystemBitmap(int Id) {
  if (Id != OBM_CHECKBOXES) return false;
  // The classic sheet: 13-pixel boxes, drawn in the system colours.
  constexpr int kBox = 13;
  SetSize(4 * kBox, 3 * kBox);
  canvas_->Brush()->SetColor(clBtnFace);
  canvas_->FillRect(Rect(0, 0, 4 * kBox, 3 * kBox));
  constexpr UINT rows[] = {DFCS_BUTTONCHECK, DFCS_BUTTONRADIO, DFCS_BUTTON3STATE};
  constexpr UINT columns[] = {0, DFCS_CHECKED, DFCS_PUSHED, DFCS_PUSHED | DFCS_CHECKED};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column)
      canvas_->DrawFrameControl(Bounds(column * kBox, row * kBox, kBox, kBox), DFC_BUTTON,
                                rows[row] | columns[column]);
  canvas_->ClearOperations();
  // SetSize fires only if the size changed, and then before the boxes are drawn, so listeners are
  // told once more.
  if (OnChange) OnChange(this);
  return true;
}

TCanvas* TBitmap::Canvas() { return canvas_.get(); }

TColor TBitmap::Pixel(int X, int Y) const { return canvas_->Pixel(X, Y); }

// An explicit colour wins. Otherwise the bottom left pixel decides, which is (0, 15) in a bitmap
// 16 high.
TColor TBitmap::TransparentColor() const {
  if (transparentColor_ != clDefault) return transparentColor_;
  if (Empty()) return clNone;
  return Pixel(0, Height() - 1);
}

void TBitmap::Draw(TCanvas* Canvas, const TRect& R) {
  if (Empty() || !Canvas) return;
  QImage img = image_->Picture;
  if (transparent_) {
    // The stored RGB32 format has no usable alpha. Converting a local copy also leaves the
    // bitmap's own pixels unchanged.
    img = img.convertToFormat(QImage::Format_ARGB32);
    TColor t = ColorToRGB(TransparentColor());
    QRgb key = qRgb(GetRValue(t), GetGValue(t), GetBValue(t));
    for (int y = 0; y < img.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x)
        if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = 0;
    }
  }
  TCanvasTarget* target = Canvas->Target();
  if (!target) return;
  // Qt allows one active painter per device, so one that is already open must be reused.
  QPainter* p = target->ActivePainter();
  std::optional<QPainter> own;
  if (!p) {
    own.emplace(target->Device());
    p = &*own;
  }
  p->drawImage(QRect(R.Left, R.Top, R.Width(), R.Height()), img);
}

void TBitmap::LoadFromFile(const std::filesystem::path& File) {
  QImageReader reader(QString::fromStdString(File.string()));
  QImage img = reader.read();
  // Thrown before Picture is touched, so a failed load keeps the old image.
  if (img.isNull())
    throw rtl::EInOutError("Cannot open file \"" + File.string() +
                           "\": " + reader.errorString().toStdString());
  image_->Picture = img.convertToFormat(QImage::Format_RGB32);
  if (OnChange) OnChange(this);
}

void TBitmap::SaveToFile(const std::filesystem::path& File) {
  std::string ext = File.extension().string();
  // Only these two spellings select BMP; any other extension gets PNG data.
  const char* format = (ext == ".bmp" || ext == ".BMP") ? "BMP" : "PNG";
  if (!image_->Picture.save(QString::fromStdString(File.string()), format))
    throw rtl::EInOutError("Cannot create file \"" + File.string() + "\"");
}

// ---- TPicture --------------------------------------------------------------------------------

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Assign(const TPersistent* Source) {
  if (!Source) {
    bitmap_.reset();
  } else if (auto* p = dynamic_cast<const TPicture*>(Source)) {
    if (p->bitmap_)
      Bitmap()->Assign(p->bitmap_.get());
    else
      bitmap_.reset();
  } else if (auto* b = dynamic_cast<const TBitmap*>(Source)) {
    Bitmap()->Assign(b);
  } else {
    TPersistent::Assign(Source);
    return;
  }
  // Needed for the branches that reset the bitmap, which fire nothing themselves.
  if (OnChange) OnChange(this);
}

TGraphic* TPicture::Graphic() const { return bitmap_.get(); }

// Creates an empty bitmap on first use; Graphic() looks without creating one. The pointer is valid
// until an Assign resets the bitmap.
TBitmap* TPicture::Bitmap() {
  if (!bitmap_) {
    bitmap_ = std::make_unique<TBitmap>();
    bitmap_->OnChange = [this](TObject*) {
      if (OnChange) OnChange(this);
    };
  }
  return bitmap_.get();
}

int TPicture::Width() const { return bitmap_ ? bitmap_->Width() : 0; }
int TPicture::Height() const { return bitmap_ ? bitmap_->Height() : 0; }

void TPicture::LoadFromFile(const std::filesystem::path& File) { Bitmap()->LoadFromFile(File); }

void TPicture::SaveToFile(const std::filesystem::path& File) {
  if (bitmap_) bitmap_->SaveToFile(File);
}

}  // namespace vcl

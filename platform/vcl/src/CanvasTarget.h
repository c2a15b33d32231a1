#pragma once
// What a TCanvas paints on (private): a widget during its paint event (an open painter), or an
// image (a painter is opened for each operation).

#include <QImage>
#include <QPainter>
#include <QRegion>

#include "vcl/Graphics.h"

namespace vcl {

struct HRGN__ {
  QRegion Region;
};

class TCanvasTarget {
 public:
  virtual ~TCanvasTarget() = default;
  // The painter that is open now, or nullptr when the canvas opens one on Device().
  virtual QPainter* ActivePainter() { return nullptr; }
  virtual QPaintDevice* Device() = 0;
  // The image behind the canvas when there is one (pixel read-back).
  virtual QImage* Image() { return nullptr; }
};

// A target for the duration of one paint: binds the canvas and unbinds it again.
class TPainterTarget : public TCanvasTarget {
 public:
  TPainterTarget(TCanvas* Canvas, QPainter* Painter) : canvas_(Canvas), painter_(Painter) {
    previous_ = canvas_->Target();
    canvas_->BindTarget(this);
  }
  ~TPainterTarget() override { canvas_->BindTarget(previous_); }
  QPainter* ActivePainter() override { return painter_; }
  QPaintDevice* Device() override { return painter_->device(); }
  QImage* Image() override {
    QPaintDevice* d = painter_->device();
    return d && d->devType() == QInternal::Image ? static_cast<QImage*>(d) : nullptr;
  }

 private:
  TCanvas* canvas_;
  QPainter* painter_;
  TCanvasTarget* previous_;
};

class TBitmapImage : public TCanvasTarget {
 public:
  QImage Picture;
  QPaintDevice* Device() override { return &Picture; }
  QImage* Image() override { return &Picture; }
};

QColor ToQColor(TColor Color);
QFont ToQFont(const TFont& Font);

}  // namespace vcl

/*
 * Carries out canvas drawing with Qt and translates colours, fonts, pens, brushes and text flags
 * into their Qt forms. A drawing operation typically appends a record of itself first and then
 * paints through WithPainter, which uses the target's open painter or opens one for that single
 * call. With no target bound the record is still made and the painting is skipped. The canvas
 * itself holds the pen position and the clip rectangle, and these carry over from one call to the
 * next.
 */
#include <QFontMetrics>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "CanvasTarget.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

namespace vcl {

RTL_DEFINE_CLASS(TCanvas, TPersistent)

QColor ToQColor(TColor Color) {
  TColor c = ColorToRGB(Color);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QFont ToQFont(const TFont& Font) {
  QFont f(QString::fromStdString(Font.Name()));
  int h = Font.Height();
  // A positive height is the cell height; the character height is about four fifths of it.
  f.setPixelSize(std::max(1, h < 0 ? -h : h * 4 / 5));
  f.setBold(Font.Style().Contains(fsBold));
  f.setItalic(Font.Style().Contains(fsItalic));
  f.setUnderline(Font.Style().Contains(fsUnderline));
  f.setStrikeOut(Font.Style().Contains(fsStrikeOut));
  // Only a hint: Qt turns to it when the named family cannot be found.
  if (Font.Pitch() == fpFixed) f.setStyleHint(QFont::Monospace);
  return f;
}

namespace {

Qt::BrushStyle ToQtBrush(TBrushStyle s) {
  switch (s) {
    case bsSolid:
      return Qt::SolidPattern;
    case bsClear:
      return Qt::NoBrush;
    case bsHorizontal:
      return Qt::HorPattern;
    case bsVertical:
      return Qt::VerPattern;
    case bsFDiagonal:
      return Qt::FDiagPattern;
    case bsBDiagonal:
      return Qt::BDiagPattern;
    case bsCross:
      return Qt::CrossPattern;
    case bsDiagCross:
      return Qt::DiagCrossPattern;
  }
  // Reached only by a value outside the enumeration, which is then treated as solid.
  return Qt::SolidPattern;
}

Qt::PenStyle ToQtPen(TPenStyle s) {
  switch (s) {
    case psSolid:
    case psInsideFrame:
      return Qt::SolidLine;
    case psDash:
      return Qt::DashLine;
    case psDot:
      return Qt::DotLine;
    case psDashDot:
      return Qt::DashDotLine;
    case psDashDotDot:
      return Qt::DashDotDotLine;
    case psClear:
      return Qt::NoPen;
  }
  return Qt::SolidLine;
}

// Right and Bottom of a TRect lie just outside it, while QRect::right() and bottom() name the last
// pixel inside. A rectangle from 0 to 10 therefore has right() equal to 9, which the edge drawing
// below relies on.
QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }

// The end point of a line that leaves out its last pixel, as the original's LineTo does.
QPoint ShortenedEnd(QPoint From, QPoint To) {
  int dx = To.x() - From.x(), dy = To.y() - From.y();
  int steps = std::max(std::abs(dx), std::abs(dy));
  // With one step or none only the starting pixel is left to draw.
  if (steps <= 1) return From;
  // From (0, 0) to (10, 5) there are 10 steps, so the end becomes (9, 4): 5 * 9 / 10 is cut down
  // to 4.
  return QPoint(From.x() + dx * (steps - 1) / steps, From.y() + dy * (steps - 1) / steps);
}

int ToQtTextFlags(UINT Format) {
  int f = 0;
  if (Format & DT_CENTER)
    f |= Qt::AlignHCenter;
  else if (Format & DT_RIGHT)
    f |= Qt::AlignRight;
  else
    f |= Qt::AlignLeft;
  // Vertical centring and bottom alignment count for single-line text only; several lines always
  // start at the top.
  if (Format & DT_SINGLELINE) {
    f |= Qt::TextSingleLine;
    if (Format & DT_VCENTER)
      f |= Qt::AlignVCenter;
    else if (Format & DT_BOTTOM)
      f |= Qt::AlignBottom;
    else
      f |= Qt::AlignTop;
  } else {
    f |= Qt::AlignTop;
  }
  if (Format & DT_WORDBREAK) f |= Qt::TextWordWrap;
  if (Format & DT_EXPANDTABS) f |= Qt::TextExpandTabs;
  // Unless DT_NOPREFIX is given, an ampersand marks the next letter as a hotkey and is not shown
  // itself.
  if (!(Format & DT_NOPREFIX)) f |= Qt::TextShowMnemonic;
  return f;
}

}  // namespace

TCanvas::TCanvas()
    : font_(std::make_unique<TFont>()),
      brush_(std::make_unique<TBrush>()),
      pen_(std::make_unique<TPen>()) {
  Application();  // text measures need the Qt application
}

TCanvas::~TCanvas() = default;

bool TCanvas::HandleAllocated() const { return target_ != nullptr; }

// The canvas does not own its target. Whoever binds one must unbind it before it is destroyed, as
// TBitmap and TPainterTarget do.
void TCanvas::BindTarget(TCanvasTarget* Target) { target_ = Target; }

// Completes an operation with the current colours and font style. They are stored by value, with
// colours already turned into RGB, so later changes to pen, brush or font do not alter earlier
// records.
void TCanvas::Record(TDrawOp Op) {
  Op.PenColor = ColorToRGB(pen_->Color());
  Op.BrushColor = ColorToRGB(brush_->Color());
  Op.BrushClear = brush_->Style() == bsClear;
  Op.FontColor = ColorToRGB(font_->Color());
  Op.FontStyle = font_->Style();
  ops_.push_back(std::move(Op));
}

// Runs a drawing function with a painter set up from the canvas's pen, brush, font and clip.
template <typename F>
static void WithPainter(TCanvasTarget* Target, const std::optional<QRect>& Clip, TPen* Pen,
                        TBrush* Brush, TFont* Font, F&& Draw) {
  if (!Target) return;
  QPainter* p = Target->ActivePainter();
  std::optional<QPainter> own;
  if (!p) {
    QPaintDevice* d = Target->Device();
    // A painter cannot be opened on an empty image, so a bitmap without a size is passed over
    // here.
    if (!d || d->width() <= 0 || d->height() <= 0) return;
    own.emplace(d);
    p = &*own;
  }
  // The painter may belong to a running paint event, so its settings are put back after each
  // operation.
  p->save();
  // Intersecting can only narrow a clip that the painter already has, never widen it.
  if (Clip) p->setClipRect(*Clip, Qt::IntersectClip);
  QPen pen(ToQColor(Pen->Color()));
  pen.setStyle(ToQtPen(Pen->Style()));
  pen.setWidth(std::max(1, Pen->Width()));
  // A cosmetic pen stays one pixel wide whatever transformation the painter carries.
  if (Pen->Width() <= 1) pen.setCosmetic(true);
  p->setPen(pen);
  p->setBrush(QBrush(ToQColor(Brush->Color()), ToQtBrush(Brush->Style())));
  p->setFont(ToQFont(*Font));
  p->setRenderHint(QPainter::Antialiasing, false);
  // The raster operation combines colour bits, so drawing the same shape a second time brings the
  // old pixels back.
  if (Pen->Mode() == pmXor || Pen->Mode() == pmNot)
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  Draw(*p);
  p->restore();
}

// The block passed in becomes a lambda with the painter as p. A return inside it leaves only the
// block, not the method, and the painter is still restored. The argument is variadic because
// commas in the block would otherwise split it.
#define PAINT(...)                                                                                 \
  WithPainter(target_, hasClip_ ? std::optional<QRect>(ToQRect(clip_)) : std::nullopt, pen_.get(), \
              brush_.get(), font_.get(), [&](QPainter & p) __VA_ARGS__)

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  // One measurement serves the record, the background and the new pen position, so the three
  // agree.
  TSize ext = TextExtent(Text);
  Record({TDrawOp::TextOut, Bounds(X, Y, ext.cx, ext.cy), {}, Text});
  QString s = QString::fromStdString(Text);
  PAINT({
    QRect r(X, Y, ext.cx, ext.cy);
    if (brush_->Style() != bsClear) p.fillRect(r, ToQColor(brush_->Color()));
    p.setPen(ToQColor(font_->Color()));
    p.drawText(QRect(X, Y, ext.cx + 1, ext.cy + 1), Qt::AlignLeft | Qt::AlignTop, s);
  });
  // The pen moves to the right edge of the text, even when nothing could be painted.
  penPos_ = {X + ext.cx, Y};
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text) {
  Record({TDrawOp::TextRect, R, {{X, Y}}, Text});
  QString s = QString::fromStdString(Text);
  // The background covers all of R, not just the text. X and Y need not lie inside R: the huge
  // layout box keeps Qt from cutting the text, and the clip to R does that instead. The pen
  // position stays as it was.
  PAINT({
    p.setClipRect(ToQRect(R), Qt::IntersectClip);
    if (brush_->Style() != bsClear) p.fillRect(ToQRect(R), ToQColor(brush_->Color()));
    p.setPen(ToQColor(font_->Color()));
    p.drawText(QRect(X, Y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, s);
  });
}

int TCanvas::DrawText(const std::string& Text, TRect& R, UINT Format) {
  QFontMetrics fm(ToQFont(*font_));
  QString s = QString::fromStdString(Text);
  // Over several lines a carriage return alone breaks the line too, as CR LF and LF do.
  if (!(Format & DT_SINGLELINE))
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
  int flags = ToQtTextFlags(Format);
  if (Format & DT_CALCRECT) {
    // When only measuring, the width of R limits the lines if words may wrap; otherwise the width
    // is practically unlimited. Nothing is recorded or painted in this mode, and only Right and
    // Bottom of R change.
    int width = (Format & DT_WORDBREAK) ? std::max(1, R.Width()) : 100000;
    QRect b = fm.boundingRect(QRect(0, 0, width, 100000), flags, s);
    R.Right = R.Left + b.width();
    R.Bottom = R.Top + b.height();
    return b.height();
  }
  // Shortened before it is recorded, so the record holds the text as it appears.
  if (Format & DT_END_ELLIPSIS) s = fm.elidedText(s, Qt::ElideRight, R.Width());
  if (Format & DT_PATH_ELLIPSIS) s = fm.elidedText(s, Qt::ElideMiddle, R.Width());
  Record({TDrawOp::TextRect, R, {{R.Left, R.Top}}, s.toStdString()});
  QRect used;
  PAINT({
    if (!(Format & DT_NOCLIP)) p.setClipRect(ToQRect(R), Qt::IntersectClip);
    p.setPen(ToQColor(font_->Color()));
    p.drawText(ToQRect(R), flags, s, &used);
  });
  // Nothing fills used when there is no target to paint on. The font metrics then supply the
  // height, so callers get a result either way.
  if (used.isNull()) used = fm.boundingRect(ToQRect(R), flags, s);
  return used.height();
}

TSize TCanvas::TextExtent(const std::string& Text) {
  QFontMetrics fm(ToQFont(*font_));
  // The height is that of the font's line, so an empty string still has a height but no width.
  return {fm.horizontalAdvance(QString::fromStdString(Text)), fm.height()};
}

int TCanvas::TextWidth(const std::string& Text) { return TextExtent(Text).cx; }

int TCanvas::TextHeight(const std::string& Text) { return TextExtent(Text).cy; }

void TCanvas::FillRect(const TRect& R) {
  Record({TDrawOp::FillRect, R});
  // Filling with the painter's brush respects its style: a hatched brush gives a pattern and
  // bsClear paints nothing.
  PAINT({ p.fillRect(ToQRect(R), p.brush()); });
}

void TCanvas::FrameRect(const TRect& R) {
  Record({TDrawOp::FrameRect, R});
  // The edges take the brush colour, not the pen's, and lie inside R, one pixel thick.
  PAINT({
    QColor c = ToQColor(brush_->Color());
    QRect q = ToQRect(R);
    p.fillRect(QRect(q.left(), q.top(), q.width(), 1), c);
    p.fillRect(QRect(q.left(), q.bottom(), q.width(), 1), c);
    p.fillRect(QRect(q.left(), q.top(), 1, q.height()), c);
    p.fillRect(QRect(q.right(), q.top(), 1, q.height()), c);
  });
}

void TCanvas::DrawFocusRect(const TRect& R) {
  Record({TDrawOp::DrawFocusRect, R});
  PAINT({
    // Every other pixel inverted, so drawing it twice removes it.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QRect q = ToQRect(R);
    for (int x = q.left(); x <= q.right(); x += 2) {
      p.fillRect(QRect(x, q.top(), 1, 1), Qt::white);
      p.fillRect(QRect(x, q.bottom(), 1, 1), Qt::white);
    }
    for (int y = q.top() + 2; y < q.bottom(); y += 2) {
      // White under XOR inverts a pixel. This loop starts two below the top and stops short of the
      // bottom because a corner inverted a second time would vanish.
      p.fillRect(QRect(q.left(), y, 1, 1), Qt::white);
      p.fillRect(QRect(q.right(), y, 1, 1), Qt::white);
    }
  });
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  Record({TDrawOp::Rectangle, Rect(X1, Y1, X2, Y2)});
  // X2 and Y2 are exclusive, while Qt's outline reaches one pixel past the given width.
  // Rectangle(0, 0, 10, 10) thus passes a size of 9 and covers pixels 0 to 9.
  PAINT({ p.drawRect(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1)); });
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  Record({TDrawOp::RoundRect, Rect(X1, Y1, X2, Y2), {{X3, Y3}}});
  // X3 and Y3 are full corner diameters and Qt wants radii. Halving in floating point keeps odd
  // values exact: 5 becomes 2.5.
  PAINT({ p.drawRoundedRect(QRectF(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1), X3 / 2.0, Y3 / 2.0); });
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  Record({TDrawOp::Ellipse, Rect(X1, Y1, X2, Y2)});
  PAINT({ p.drawEllipse(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1)); });
}

void TCanvas::MoveTo(int X, int Y) { penPos_ = {X, Y}; }

void TCanvas::LineTo(int X, int Y) {
  TPoint from = penPos_;
  // The ends may come in any order, and the added 1 takes in the last pixel: from (5, 5) to (2, 9)
  // the box is 2, 5, 6, 10.
  Record({TDrawOp::LineTo,
          Rect(std::min(from.X, X), std::min(from.Y, Y), std::max(from.X, X) + 1,
               std::max(from.Y, Y) + 1),
          {from, {X, Y}}});
  PAINT({
    QPoint a(from.X, from.Y), b(X, Y);
    if (a != b) p.drawLine(a, ShortenedEnd(a, b));
  });
  // The full end point is kept, not the shortened one, so the next LineTo draws the pixel left out
  // here.
  penPos_ = {X, Y};
}

// The smallest rectangle around the points, with exclusive right and bottom: the single point (3,
// 4) gives 3, 4, 4, 5. No points give an empty rectangle.
static TRect BoundsOf(const std::vector<TPoint>& Points) {
  if (Points.empty()) return {};
  TRect r{Points[0].X, Points[0].Y, Points[0].X + 1, Points[0].Y + 1};
  for (const TPoint& pt : Points) {
    r.Left = std::min(r.Left, pt.X);
    r.Top = std::min(r.Top, pt.Y);
    r.Right = std::max(r.Right, pt.X + 1);
    r.Bottom = std::max(r.Bottom, pt.Y + 1);
  }
  return r;
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  Record({TDrawOp::Polyline, BoundsOf(Points), Points});
  PAINT({
    for (std::size_t i = 1; i < Points.size(); ++i) {
      QPoint a(Points[i - 1].X, Points[i - 1].Y), b(Points[i].X, Points[i].Y);
      // Inner corners are drawn by the next segment; only the very last pixel is left out.
      if (a != b) p.drawLine(a, i + 1 < Points.size() ? b : ShortenedEnd(a, b));
    }
  });
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  Record({TDrawOp::Polygon, BoundsOf(Points), Points});
  // Qt joins the last point to the first. Under the odd-even rule an area enclosed twice stays
  // unfilled, such as the middle of a five-pointed star drawn in one stroke.
  PAINT({
    QPolygon poly;
    for (const TPoint& pt : Points) poly << QPoint(pt.X, pt.Y);
    p.drawPolygon(poly, Qt::OddEvenFill);
  });
}

void TCanvas::FillRgn(HRGN Rgn) {
  if (!Rgn) return;
  TRect box;
  GetRgnBox(Rgn, box);
  Record({TDrawOp::FillRgn, box});
  // The region serves as the clip, so filling its bounding box colours just the region.
  PAINT({
    p.setClipRegion(Rgn->Region, Qt::IntersectClip);
    p.fillRect(Rgn->Region.boundingRect(), p.brush());
  });
}

void TCanvas::FrameRgn(HRGN Rgn, int W, int H) {
  if (!Rgn) return;
  TRect box;
  GetRgnBox(Rgn, box);
  Record({TDrawOp::FrameRgn, box, {{W, H}}});
  // For a region of 100 by 50 with W and H of 2, the four shifted copies overlap from 2 to 98
  // across and 2 to 48 down. Taking that away leaves a border two pixels wide.
  PAINT({
    // The region minus itself moved inwards in each direction is its frame.
    QRegion inner = Rgn->Region.translated(W, 0)
                        .intersected(Rgn->Region.translated(-W, 0))
                        .intersected(Rgn->Region.translated(0, H))
                        .intersected(Rgn->Region.translated(0, -H));
    QRegion frame = Rgn->Region.subtracted(inner);
    p.setClipRegion(frame, Qt::IntersectClip);
    p.fillRect(frame.boundingRect(), ToQColor(brush_->Color()));
  });
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  TRect r = Bounds(X, Y, Graphic->Width(), Graphic->Height());
  Record({TDrawOp::Draw, r});
  Graphic->Draw(this, r);
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  Record({TDrawOp::StretchDraw, R});
  Graphic->Draw(this, R);
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Source, const TRect& SourceRect) {
  // The source must have an image behind it; a canvas painting on a widget has none, and then
  // nothing is recorded either.
  if (!Source || !Source->target_ || !Source->target_->Image()) return;
  // The pixels are copied out first, so source and destination may overlap on the same canvas.
  // They are scaled if the two rectangles differ in size.
  QImage part = Source->target_->Image()->copy(ToQRect(SourceRect));
  Record({TDrawOp::Draw, Dest});
  PAINT({ p.drawImage(ToQRect(Dest), part); });
}

bool TCanvas::DrawFrameControl(const TRect& R, UINT Type, UINT State) {
  // Two edge pixels on each side need at least four in total. The result tells the caller that
  // nothing was drawn.
  if (Type != DFC_BUTTON || R.Width() < 4 || R.Height() < 4) return false;
  TDrawOp op{TDrawOp::FrameControl, R};
  op.FrameState = State;
  Record(std::move(op));
  // DFCS_BUTTONCHECK is zero and cannot be tested for, so whatever is not a radio button is drawn
  // as a box.
  const bool radio = (State & DFCS_BUTTONRADIO) != 0;
  const bool checked = (State & DFCS_CHECKED) != 0;
  // The third state is a ticked box drawn greyed; so are inactive boxes.
  const bool greyed = (checked && (State & DFCS_BUTTON3STATE)) || (State & DFCS_INACTIVE);
  const bool faceInside = greyed || (State & DFCS_PUSHED);
  const QColor inside = ToQColor(faceInside ? clBtnFace : clWindow);
  const QColor mark = ToQColor(greyed ? clBtnShadow : clWindowText);
  PAINT({
    QRect q = ToQRect(R);
    if (radio) {
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(ToQColor(clBtnShadow), 1));
      p.setBrush(inside);
      // Half a pixel inwards puts the line on pixel centres, so a one-pixel pen stays within R.
      p.drawEllipse(QRectF(q).adjusted(0.5, 0.5, -0.5, -0.5));
      if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        // In a 13-pixel button a third is about 4.3, which leaves a dot of about the same width in
        // the middle.
        p.drawEllipse(QRectF(q).adjusted(q.width() / 3.0, q.height() / 3.0, -q.width() / 3.0,
                                         -q.height() / 3.0));
      }
      return;
    }
    // The sunken two-pixel edge: shadow and dark shadow above and left, highlight and light
    // below and right.
    auto hline = [&](int x1, int x2, int y, TColor c) {
      // Both ends are included, hence the added 1; the same holds for the vertical lines.
      p.fillRect(QRect(x1, y, x2 - x1 + 1, 1), ToQColor(c));
    };
    auto vline = [&](int x, int y1, int y2, TColor c) {
      p.fillRect(QRect(x, y1, 1, y2 - y1 + 1), ToQColor(c));
    };
    const int l = q.left(), t = q.top(), r = q.right(), b = q.bottom();
    hline(l, r, b, clBtnHighlight);
    vline(r, t, b, clBtnHighlight);
    hline(l, r - 1, t, clBtnShadow);
    vline(l, t, b - 1, clBtnShadow);
    hline(l + 1, r - 1, b - 1, cl3DLight);
    vline(r - 1, t + 1, b - 1, cl3DLight);
    hline(l + 1, r - 2, t + 1, cl3DDkShadow);
    vline(l + 1, t + 1, b - 2, cl3DDkShadow);
    p.fillRect(QRect(l + 2, t + 2, q.width() - 4, q.height() - 4), inside);
    if (!checked) return;
    // The tick: seven columns of three pixels, down two steps, then up four.
    const int cx = l + q.width() / 2, cy = t + q.height() / 2;
    for (int i = 0; i < 7; ++i) {
      // In a 13-pixel box at the origin cx and cy are 6, so the columns run from 3 to 9 and their
      // tops are 5, 6, 7, 6, 5, 4, 3.
      const int top = i <= 2 ? cy - 1 + i : cy + 1 - (i - 2);
      p.fillRect(QRect(cx - 3 + i, top, 1, 3), mark);
    }
  });
  return true;
}

// Returns clNone where there is nothing to read: no image behind the canvas, or a point outside
// it.
TColor TCanvas::Pixel(int X, int Y) const {
  if (!target_ || !target_->Image()) return clNone;
  QImage* img = target_->Image();
  if (X < 0 || Y < 0 || X >= img->width() || Y >= img->height()) return clNone;
  QColor c = img->pixelColor(X, Y);
  return RGB(c.red(), c.green(), c.blue());
}

void TCanvas::SetPixel(int X, int Y, TColor Color) {
  Record({TDrawOp::Pixel, Bounds(X, Y, 1, 1)});
  // Goes through the painter instead of writing to the image, so it obeys the clip and works on a
  // widget too.
  PAINT({ p.fillRect(QRect(X, Y, 1, 1), ToQColor(Color)); });
}

// Replaces any earlier clip instead of narrowing it. The painter receives it afresh with each
// operation, so it holds from the next one on.
void TCanvas::ClipRect(const TRect& R) {
  hasClip_ = true;
  clip_ = R;
}

void TCanvas::ClearClip() { hasClip_ = false; }

// The clip is returned as it was set, not cut to the target. Without one the whole device counts,
// and with no target the result is empty.
TRect TCanvas::ClipBounds() const {
  if (hasClip_) return clip_;
  if (target_ && target_->Device())
    return {0, 0, target_->Device()->width(), target_->Device()->height()};
  return {};
}

}  // namespace vcl

/*
 * Builds region handles on top of QRegion: the three Create functions return a heap-allocated
 * HRGN__, which its owner releases through DeleteObject. Null handles are reported as ERROR_REGION
 * or false and are not dereferenced.
 */
#include <QPainterPath>
#include <QPolygon>

#include "CanvasTarget.h"
#include "vcl/Graphics.h"

namespace vcl {

namespace {

int Kind(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

// X2 and Y2 are exclusive, while a QRect built from two points includes both corners, hence the
// -1: (0, 0, 10, 5) covers columns 0 to 9 and rows 0 to 4.
HRGN CreateRectRgn(int X1, int Y1, int X2, int Y2) {
  return new HRGN__{QRegion(QRect(QPoint(X1, Y1), QPoint(X2 - 1, Y2 - 1)))};
}

HRGN CreateRoundRectRgn(int X1, int Y1, int X2, int Y2, int W, int H) {
  QPainterPath path;
  path.addRoundedRect(QRectF(X1, Y1, X2 - X1, Y2 - Y1), W / 2.0, H / 2.0);
  return new HRGN__{QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill)};
}

HRGN CreatePolygonRgn(const TPoint* Points, int Count, int FillMode) {
  QPolygon poly;
  for (int i = 0; i < Count; ++i) poly << QPoint(Points[i].X, Points[i].Y);
  return new HRGN__{QRegion(poly, FillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill)};
}

// Dest may be one of the sources, because the QRegion operation builds its result before the
// assignment. Src2 may be null for RGN_COPY alone, and an unknown mode leaves Dest as it was.
int CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int Mode) {
  if (!Dest || !Src1 || (Mode != RGN_COPY && !Src2)) return ERROR_REGION;
  switch (Mode) {
    case RGN_AND:
      Dest->Region = Src1->Region.intersected(Src2->Region);
      break;
    case RGN_OR:
      Dest->Region = Src1->Region.united(Src2->Region);
      break;
    case RGN_XOR:
      Dest->Region = Src1->Region.xored(Src2->Region);
      break;
    case RGN_DIFF:
      Dest->Region = Src1->Region.subtracted(Src2->Region);
      break;
    case RGN_COPY:
      Dest->Region = Src1->Region;
      break;
    default:
      return ERROR_REGION;
  }
  return Kind(Dest->Region);
}

bool PtInRegion(HRGN Rgn, int X, int Y) { return Rgn && Rgn->Region.contains(QPoint(X, Y)); }

int GetRgnBox(HRGN Rgn, TRect& R) {
  if (!Rgn) return ERROR_REGION;
  QRect b = Rgn->Region.boundingRect();
  // QRect::right() is the last column inside, so the 1 goes back on to give exclusive edges.
  R = b.isEmpty() ? TRect{} : TRect{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  return Kind(Rgn->Region);
}

bool DeleteObject(HRGN Rgn) {
  if (!Rgn) return false;
  delete Rgn;
  return true;
}

}  // namespace vcl

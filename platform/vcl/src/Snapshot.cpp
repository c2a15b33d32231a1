/*
 * Paints a picture of a form with its surroundings into a bitmap: a hand-drawn frame and caption,
 * the contents rendered from the form's Qt widget, then open menus and pop-ups over them.
 * SnapshotWindow first works out the screen area that holds all of these, then shifts the painter
 * so that the parts can be drawn at their screen positions. PaintFrame must stay within the margin
 * reserved there, which is why both use the same frame and caption constants.
 */
#include "vcl/Snapshot.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <vector>

#include "CanvasTarget.h"
#include "WidgetPeer.h"

namespace vcl {

namespace {

QColor Sys(int Index) { return ToQColor(GetSysColor(Index)); }

// A raised 3D edge: light top-left, dark bottom-right, two pixels deep.
void RaisedEdge(QPainter& p, const QRect& r) {
  p.setPen(Sys(COLOR_3DLIGHT));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  // The dark lines come after the light ones and so own the two corners they share, bottom left
  // and top right.
  p.setPen(Sys(COLOR_3DDKSHADOW));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  QRect in = r.adjusted(1, 1, -1, -1);
  p.setPen(Sys(COLOR_BTNHIGHLIGHT));
  p.drawLine(in.topLeft(), in.topRight());
  p.drawLine(in.topLeft(), in.bottomLeft());
  p.setPen(Sys(COLOR_BTNSHADOW));
  p.drawLine(in.bottomLeft(), in.bottomRight());
  p.drawLine(in.topRight(), in.bottomRight());
}

enum class TCaptionGlyph { Minimize, Maximize, Close, Help };

void CaptionButton(QPainter& p, const QRect& r, TCaptionGlyph glyph) {
  p.fillRect(r, Sys(COLOR_BTNFACE));
  RaisedEdge(p, r);
  p.setPen(QPen(Sys(COLOR_BTNTEXT), 1));
  QRect g = r.adjusted(4, 3, -5, -4);
  switch (glyph) {
    case TCaptionGlyph::Minimize:
      // bottom() is the last row inside, so starting one above it fills the two lowest rows.
      p.fillRect(QRect(g.left(), g.bottom() - 1, 6, 2), Sys(COLOR_BTNTEXT));
      break;
    case TCaptionGlyph::Maximize:
      p.drawRect(g);
      // A second line under the top edge makes it look like a thick title bar.
      p.drawLine(g.left(), g.top() + 1, g.right(), g.top() + 1);
      break;
    case TCaptionGlyph::Close:
      p.setPen(QPen(Sys(COLOR_BTNTEXT), 1.6));
      // Smoothing is for the diagonals alone; it is turned off again so that later straight edges
      // stay sharp.
      p.setRenderHint(QPainter::Antialiasing, true);
      p.drawLine(g.topLeft(), g.bottomRight());
      p.drawLine(g.bottomLeft(), g.topRight());
      p.setRenderHint(QPainter::Antialiasing, false);
      break;
    case TCaptionGlyph::Help:
      p.drawText(r, Qt::AlignCenter, "?");
      break;
  }
}

// The frame and caption bar around a window whose own area is Client (picture coordinates).
void PaintFrame(QPainter& p, TCustomForm* Form, const QRect& Client) {
  TFormBorderStyle style = Form->BorderStyle();
  bool tool = style == bsToolWindow || style == bsSizeToolWin;
  // Windows that cannot be resized get a frame one pixel thinner, and tool windows a caption three
  // pixels lower.
  int frame = kSnapshotFrameWidth - (style == bsSizeable || style == bsSizeToolWin ? 0 : 1);
  int caption = kSnapshotCaptionHeight - (tool ? 3 : 0);
  // The extra 1 at the top leaves one row of border colour between the caption bar and the client
  // area.
  QRect outer = Client.adjusted(-frame, -frame - caption - 1, frame, frame);
  p.fillRect(outer, Sys(COLOR_ACTIVEBORDER));
  RaisedEdge(p, outer);

  QRect bar(outer.left() + frame, outer.top() + frame, outer.width() - 2 * frame, caption);
  p.fillRect(bar, Sys(COLOR_ACTIVECAPTION));
  TBorderIcons icons = Form->BorderIcons();
  // The last column still free; the buttons are placed from right to left and move it along.
  int right = bar.right() - 1;
  int size = caption - 4;
  auto button = [&](TCaptionGlyph glyph, int gap) {
    // The button ends exactly at right: with right 100 and size 14 it covers columns 85 to 100. A
    // gap of 2 then puts right at 83, leaving column 84 empty, while a gap of 0 makes the next
    // button share column 85.
    QRect r(right - size - 1, bar.top() + 2, size + 2, size);
    CaptionButton(p, r, glyph);
    right = r.left() - gap;
  };
  if (icons.Contains(biSystemMenu)) {
    button(TCaptionGlyph::Close, 2);
    // Minimize and maximize are drawn as a pair as soon as the form has one of them.
    bool minMax =
        !tool && style != bsDialog && (icons.Contains(biMinimize) || icons.Contains(biMaximize));
    if (minMax) {
      button(TCaptionGlyph::Maximize, 0);
      button(TCaptionGlyph::Minimize, 2);
    } else if (icons.Contains(biHelp) && style == bsDialog) {
      button(TCaptionGlyph::Help, 2);
    }
  }
  int textLeft = bar.left() + 3;
  if (icons.Contains(biSystemMenu) && !tool && style != bsDialog) {
    // The window's small icon: a window with a blue title.
    QRect icon(bar.left() + 2, bar.top() + 1, caption - 2, caption - 2);
    p.fillRect(icon.adjusted(1, 2, -1, -1), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(icon.adjusted(1, 2, -2, -2));
    p.fillRect(QRect(icon.left() + 2, icon.top() + 3, icon.width() - 4, 3), Sys(COLOR_HIGHLIGHT));
    textLeft = icon.right() + 4;
  }
  QFont font = QApplication::font();
  font.setBold(true);
  p.setFont(font);
  p.setPen(Sys(COLOR_CAPTIONTEXT));
  // The caption gets what the icon and buttons leave over; in a very narrow window that would be
  // negative, hence the floor at 0.
  QRect text(textLeft, bar.top(), std::max(0, right - textLeft - 2), bar.height());
  p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
             p.fontMetrics().elidedText(QString::fromStdString(Form->Caption()), Qt::ElideRight,
                                        text.width()));
}

// The menus open on the screen, each after the menu it opened from, then the other pop-ups open
// (a combo box's drop-down list, a hint window).
std::vector<QWidget*> OpenPopups() {
  std::vector<QMenu*> menus;
  std::vector<QWidget*> others;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    if (auto* menu = qobject_cast<QMenu*>(w))
      menus.push_back(menu);
    else if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
      others.push_back(w);
  }
  // Counts how many open menus lead to this one, by looking for an action in another open menu
  // that opens it. A menu bar's menu has depth 0, its submenu 1, and a submenu of that 2.
  std::function<int(QMenu*)> depth = [&](QMenu* menu) {
    for (QMenu* other : menus)
      if (other != menu)
        for (QAction* a : other->actions())
          if (a->menu<QMenu*>() == menu) return 1 + depth(other);
    return 0;
  };
  // Parents come first so that submenus are painted over them; the stable sort keeps Qt's order
  // among menus of equal depth.
  std::stable_sort(menus.begin(), menus.end(),
                   [&](QMenu* a, QMenu* b) { return depth(a) < depth(b); });
  std::vector<QWidget*> popups(menus.begin(), menus.end());
  popups.insert(popups.end(), others.begin(), others.end());
  return popups;
}

}  // namespace

TRect SnapshotWindow(TCustomForm* Form, TBitmap& Bitmap) {
  // The widget has to exist before it is fetched, and pending events are then handled so that
  // sizes and positions are settled before they are read.
  Form->HandleNeeded();
  QWidget* window = Form->Peer() ? Form->Peer()->Widget() : nullptr;
  QApplication::processEvents();
  // A window that is not on screen has no useful global position, so the form's own coordinates
  // stand in.
  QPoint origin = window && window->isVisible() ? window->mapToGlobal(QPoint(0, 0))
                                                : QPoint(Form->Left(), Form->Top());
  // At least one pixel each way, because a QImage without area is null and cannot be painted on.
  QRect own(origin, QSize(std::max(1, Form->Width()), std::max(1, Form->Height())));
  bool framed = Form->BorderStyle() != bsNone;
  // Reserves the widest frame for all framed styles; where PaintFrame draws a thinner one, the
  // background colour shows around it.
  QRect area =
      framed ? own.adjusted(-kSnapshotFrameWidth, -kSnapshotFrameWidth - kSnapshotCaptionHeight - 1,
                            kSnapshotFrameWidth, kSnapshotFrameWidth)
             : own;
  std::vector<QWidget*> popups = OpenPopups();
  // A pop-up reaching beyond the form enlarges the picture and may move its origin, so callers
  // need the returned rectangle to find the form.
  for (QWidget* popup : popups) area |= popup->geometry();

  QImage picture(area.size(), QImage::Format_RGB32);
  picture.fill(Sys(COLOR_APPWORKSPACE));
  {
    // The inner block ends the painter before the picture is handed to the bitmap.
    QPainter p(&picture);
    p.translate(-area.topLeft());
    if (framed) PaintFrame(p, Form, own);
    if (window) {
      // Applies style and font to a widget that may never have been shown.
      window->ensurePolished();
      window->render(&p, own.topLeft(), QRegion(),
                     QWidget::DrawChildren | QWidget::DrawWindowBackground);
    }
    // A pop-up with a window region (the balloon hint) shows only inside it.
    for (QWidget* popup : popups)
      popup->render(&p, popup->geometry().topLeft(), popup->mask(),
                    QWidget::DrawChildren | QWidget::DrawWindowBackground);
  }
  Bitmap.SetSize(picture.width(), picture.height());
  Bitmap.Image()->Picture = picture;
  // From screen to picture coordinates: a form at (100, 50) in an area starting at (90, 20) lies
  // at (10, 30).
  QRect inPicture = own.translated(-area.topLeft());
  return Bounds(inPicture.x(), inPicture.y(), inPicture.width(), inPicture.height());
}

}  // namespace vcl

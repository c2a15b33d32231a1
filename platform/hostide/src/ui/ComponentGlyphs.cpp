/*
 * Draws the small pictures of the component palette and the speed buttons in code, without image
 * files. ComponentGlyph picks a drawing by class name and SpeedGlyph by command; both start from a
 * bitmap that Blank fills with the button colour and paint simple shapes on its canvas. The canvas
 * keeps its pen, brush and font between calls, so a drawing sets the colours it needs before each
 * shape. Later shapes cover earlier ones, which makes the order of the calls part of the picture.
 */
#include "ComponentGlyphs.h"

#include "rtl/Strings.h"

namespace hostide {

namespace {

using vcl::TCanvas;

std::unique_ptr<vcl::TBitmap> Blank(int width = kGlyphSize, int height = kGlyphSize) {
  auto bitmap = std::make_unique<vcl::TBitmap>(width, height);
  TCanvas* c = bitmap->Canvas();
  c->Brush()->SetColor(vcl::clBtnFace);
  c->FillRect(vcl::Rect(0, 0, width, height));
  return bitmap;
}

void Box(TCanvas* c, int l, int t, int r, int b, vcl::TColor fill,
         vcl::TColor line = vcl::clBlack) {
  c->Brush()->SetColor(fill);
  c->Pen()->SetColor(line);
  c->Rectangle(l, t, r, b);
}

void Line(TCanvas* c, int x1, int y1, int x2, int y2, vcl::TColor color = vcl::clBlack) {
  c->Pen()->SetColor(color);
  c->MoveTo(x1, y1);
  c->LineTo(x2, y2);
}

// A negative font height gives the size of the characters themselves, without the extra leading of
// the line.
void Text(TCanvas* c, int x, int y, const std::string& text, int height = -9, bool bold = false,
          vcl::TColor color = vcl::clBlack) {
  c->Font()->SetHeight(height);
  c->Font()->SetColor(color);
  c->Font()->SetStyle(bold ? vcl::TFontStyles{vcl::fsBold} : vcl::TFontStyles{});
  // The clear brush keeps the text from painting a box behind its letters. It is set back to solid
  // afterwards because the shapes drawn next count on a filling brush.
  c->Brush()->SetStyle(vcl::bsClear);
  c->TextOut(x, y, text);
  c->Brush()->SetStyle(vcl::bsSolid);
}

// Imitates lines of text three pixels apart, every second one four pixels shorter. With l 11, t
// 10, r 18 and count 3, the lines lie at y 10, 13 and 16 and run to x 18, 14 and 18.
void TextLines(TCanvas* c, int l, int t, int r, int count) {
  for (int i = 0; i < count; ++i) Line(c, l, t + 3 * i, r - (i % 2) * 4, t + 3 * i, vcl::clNavy);
}

void Folder(TCanvas* c, int x, int y) {
  Box(c, x, y + 3, x + 16, y + 14, vcl::clYellow, vcl::clOlive);
  // The tab comes after the body and overlaps its top edge, so the two read as one folder.
  Box(c, x, y + 1, x + 7, y + 4, vcl::clYellow, vcl::clOlive);
}

// A dark case with a white label at the top and a silver slider at the bottom, both drawn over the
// case and so after it.
void Disk(TCanvas* c, int x, int y) {
  Box(c, x, y, x + 14, y + 14, vcl::clNavy, vcl::clBlack);
  Box(c, x + 3, y + 1, x + 11, y + 6, vcl::clWhite, vcl::clWhite);
  Box(c, x + 4, y + 9, x + 10, y + 14, vcl::clSilver, vcl::clSilver);
}

}  // namespace

// Class names are compared without regard to case. A name with no drawing of its own still gets a
// picture, made from its letters in the last branch, so the result is never null. The caller owns
// the bitmap.
std::unique_ptr<vcl::TBitmap> ComponentGlyph(const std::string& className) {
  auto bitmap = Blank();
  TCanvas* c = bitmap->Canvas();
  const std::string& n = className;
  auto is = [&](const char* name) { return rtl::SameText(n, name); };
  if (n.empty()) {  // the palette's selection arrow
    c->Brush()->SetColor(vcl::clBlack);
    c->Pen()->SetColor(vcl::clBlack);
    c->Polygon({{8, 3}, {8, 18}, {12, 14}, {15, 21}, {17, 20}, {14, 13}, {19, 13}});
  } else if (is("TMainMenu")) {
    Box(c, 2, 3, 22, 21, vcl::clWhite);
    c->Brush()->SetColor(vcl::clSilver);
    c->FillRect(vcl::Rect(3, 4, 21, 8));
    Line(c, 4, 6, 8, 6);
    Line(c, 10, 6, 14, 6);
    Box(c, 9, 8, 20, 19, vcl::clWhite);
    TextLines(c, 11, 10, 18, 3);
  } else if (is("TPopupMenu")) {
    Box(c, 3, 3, 18, 20, vcl::clWhite);
    TextLines(c, 5, 6, 16, 4);
    // Three lines from the same point, 14,14, form a mouse pointer over the menu.
    Line(c, 14, 14, 21, 21);
    Line(c, 14, 14, 14, 20);
    Line(c, 14, 14, 20, 14);
  } else if (is("TLabel")) {
    Text(c, 5, 1, "A", -18, true);
  } else if (is("TEdit")) {
    Box(c, 2, 6, 22, 18, vcl::clWhite, vcl::clGray);
    Text(c, 4, 6, "ab", -10);
  } else if (is("TMemo")) {
    Box(c, 2, 2, 22, 22, vcl::clWhite, vcl::clGray);
    TextLines(c, 5, 6, 19, 5);
  } else if (is("TButton")) {
    Box(c, 1, 5, 23, 19, vcl::clBtnFace, vcl::clBlack);
    // White lines just inside the top and left edges make the button look raised.
    Line(c, 2, 6, 21, 6, vcl::clWhite);
    Line(c, 2, 6, 2, 17, vcl::clWhite);
    Text(c, 5, 5, "OK", -9, true);
  } else if (is("TCheckBox")) {
    Box(c, 3, 7, 13, 17, vcl::clWhite, vcl::clGray);
    // The two strokes meet at 7,14 and form the tick; the line to the right of the box stands for
    // the caption.
    Line(c, 5, 12, 7, 14);
    Line(c, 7, 14, 11, 9);
    Line(c, 15, 12, 22, 12, vcl::clNavy);
  } else if (is("TRadioButton")) {
    c->Brush()->SetColor(vcl::clWhite);
    c->Pen()->SetColor(vcl::clGray);
    c->Ellipse(3, 7, 14, 18);
    c->Brush()->SetColor(vcl::clBlack);
    c->Ellipse(6, 10, 11, 15);
    Line(c, 15, 12, 22, 12, vcl::clNavy);
  } else if (is("TListBox") || is("TListView") || is("TTreeView")) {
    Box(c, 2, 2, 22, 22, vcl::clWhite, vcl::clGray);
    // The lines end at x 15 at the most, which leaves the right side free for the silver scroll
    // bar drawn next.
    TextLines(c, 5, 5, 15, 6);
    c->Brush()->SetColor(vcl::clSilver);
    c->FillRect(vcl::Rect(17, 3, 21, 21));
  } else if (is("TComboBox")) {
    Box(c, 1, 6, 23, 18, vcl::clWhite, vcl::clGray);
    c->Brush()->SetColor(vcl::clBtnFace);
    // The drop-down button covers the right end of the field, and the small triangle goes on top
    // of it.
    c->FillRect(vcl::Rect(15, 7, 22, 17));
    c->Brush()->SetColor(vcl::clBlack);
    c->Pen()->SetColor(vcl::clBlack);
    c->Polygon({{16, 10}, {20, 10}, {18, 13}});
  } else if (is("TGroupBox") || is("TPanel")) {
    Box(c, 2, 5, 22, 21, vcl::clBtnFace, vcl::clGray);
    Text(c, 4, 0, is("TPanel") ? "" : "xyz", -8);
  } else if (is("TStatusBar")) {
    Box(c, 1, 14, 23, 21, vcl::clBtnFace, vcl::clGray);
    Line(c, 9, 15, 9, 21, vcl::clGray);
    Box(c, 1, 3, 23, 14, vcl::clWhite, vcl::clGray);
  } else if (is("TOpenDialog") || is("TSaveDialog")) {
    Folder(c, 3, 4);
  } else if (is("TTimer")) {
    c->Brush()->SetColor(vcl::clWhite);
    c->Pen()->SetColor(vcl::clBlack);
    c->Ellipse(3, 3, 21, 21);
    // The hands start at the centre of the clock face, 12,12, and point straight up and to the
    // right, as at three o'clock.
    Line(c, 12, 12, 12, 5);
    Line(c, 12, 12, 17, 12);
  } else {
    Box(c, 1, 1, 23, 23, vcl::clBtnFace, vcl::clGray);
    // The leading T is dropped so that the three letters tell classes apart: "TQuery" shows "Que"
    // and "Bevel" shows "Bev". A name that is just "T" is kept, as nothing would be left of it.
    std::string shortName = n.size() > 1 && (n[0] == 'T' || n[0] == 't') ? n.substr(1) : n;
    Text(c, 3, 5, shortName.substr(0, 3), -9);
  }
  return bitmap;
}

// These pictures are 18 by 18 pixels, not kGlyphSize, and the coordinates below are fixed to that
// size. A command without a case would come back as the plain background.
std::unique_ptr<vcl::TBitmap> SpeedGlyph(TSpeedCommand command) {
  auto bitmap = Blank(18, 18);
  TCanvas* c = bitmap->Canvas();
  switch (command) {
    case TSpeedCommand::Open:
      Folder(c, 1, 2);
      break;
    case TSpeedCommand::Save:
      Disk(c, 2, 2);
      break;
    case TSpeedCommand::SaveAll:
      Disk(c, 0, 0);
      // The second disk lies four pixels further right and down and covers most of the first, so
      // the pair looks like a stack. It ends at 18, the edge of the bitmap.
      Disk(c, 4, 4);
      break;
    case TSpeedCommand::OpenProject:
      Folder(c, 1, 2);
      Box(c, 8, 8, 16, 16, vcl::clWhite);
      break;
    case TSpeedCommand::AddFile:
    case TSpeedCommand::RemoveFile:
      Box(c, 2, 1, 12, 15, vcl::clWhite);
      // Both commands share the page and the horizontal stroke. Red alone is the minus of
      // removing; for adding, a green vertical stroke at x 13 crosses it and makes a plus.
      Line(c, 9, 12, 17, 12, command == TSpeedCommand::AddFile ? vcl::clGreen : vcl::clRed);
      if (command == TSpeedCommand::AddFile) Line(c, 13, 8, 13, 17, vcl::clGreen);
      break;
    case TSpeedCommand::ToggleForm:
      Box(c, 1, 1, 11, 11, vcl::clBtnFace);
      Box(c, 6, 6, 17, 17, vcl::clWhite);
      TextLines(c, 8, 9, 15, 3);
      break;
    case TSpeedCommand::Run:
      c->Brush()->SetColor(vcl::clLime);
      c->Pen()->SetColor(vcl::clGreen);
      c->Polygon({{5, 2}, {14, 9}, {5, 16}});
      break;
    case TSpeedCommand::Pause:
      c->Brush()->SetColor(vcl::clBlue);
      c->FillRect(vcl::Rect(4, 3, 8, 15));
      c->FillRect(vcl::Rect(10, 3, 14, 15));
      break;
    case TSpeedCommand::TraceInto:
    case TSpeedCommand::StepOver:
      TextLines(c, 8, 3, 16, 5);
      // The arrow's shaft and both halves of its head end at 7,9, just left of the code lines.
      // Stepping over differs from tracing into only by the upright bar at x 2.
      Line(c, 2, 9, 7, 9, vcl::clNavy);
      Line(c, 5, 7, 7, 9, vcl::clNavy);
      Line(c, 5, 11, 7, 9, vcl::clNavy);
      if (command == TSpeedCommand::StepOver) Line(c, 2, 3, 2, 15, vcl::clNavy);
      break;
  }
  return bitmap;
}

}  // namespace hostide

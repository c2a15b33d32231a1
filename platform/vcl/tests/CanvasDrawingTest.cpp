// The canvas: drawing into bitmaps and widgets, pixels read back, recorded operations, regions.

#include <gtest/gtest.h>

#include "CoreTestHelpers.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

namespace vcl {
namespace {

// An owner-drawn row: selected rows in the highlight colour, the text in the font colour.
class TOwnerDrawRow : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  // The tests set these fields directly before painting; Paint only reads them.
  TOwnerDrawState State;
  TColor TextColor = clWindowText;
  TColor RowColor = clWindow;

 protected:
  // The order is fixed by the tests: the fill is the first recorded operation, the text the
  // second, and the focus rectangle, when there is one, the last. Each colour is set before the
  // call that uses it, since operations record the colours in force.
  void Paint() override {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(State.Contains(odSelected) ? clHighlight : RowColor);
    c->FillRect(ClientRect());
    c->Font()->SetColor(TextColor);
    c->TextOut(2, 2, "WWWW");
    if (State.Contains(odFocused)) c->DrawFocusRect(ClientRect());
  }
};

// Compares channel by channel and accepts differences up to 39: 255 and 220 match, 255 and 215 do
// not.
bool Near(TColor a, TColor b) {
  return std::abs(GetRValue(a) - GetRValue(b)) < 40 && std::abs(GetGValue(a) - GetGValue(b)) < 40 &&
         std::abs(GetBValue(a) - GetBValue(b)) < 40;
}

// Whether any pixel of the rectangle has (about) the colour.
bool AnyPixel(const TBitmap& b, TRect r, TColor c) {
  // Right and bottom are exclusive, so an empty rectangle has no matching pixel.
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (Near(b.Pixel(x, y), c)) return true;
  return false;
}

TEST(CanvasOwnerDraw, ARowDrawnInRedIsRedInTheRenderedImage) {
  TForm form;
  // The form is passed as the owner, so the test does not delete the row itself.
  auto* row = new TOwnerDrawRow(&form);
  row->SetParent(&form);
  row->SetBounds(0, 0, 120, 20);
  row->RowColor = clRed;
  row->TextColor = clBlue;
  TBitmap image(120, 20);
  row->PaintTo(image.Canvas(), 0, 0);
  // Column 100 lies well to the right of the text that starts at column 2, so the exact fill
  // colour can be expected. The text is searched with a tolerance instead.
  EXPECT_EQ(image.Pixel(100, 15), clRed);
  EXPECT_TRUE(AnyPixel(image, {2, 2, 60, 18}, clBlue)) << "the text is not in the font colour";
  // The drawing was recorded with the colours in force.
  const auto& ops = row->Canvas()->Operations();
  // Stops the test here if operations are missing, before the indexing below.
  ASSERT_GE(ops.size(), 2u);
  EXPECT_EQ(ops[0].Kind, TDrawOp::FillRect);
  EXPECT_EQ(ops[0].BrushColor, clRed);
  EXPECT_EQ(ops[1].Kind, TDrawOp::TextOut);
  EXPECT_EQ(ops[1].Text, "WWWW");
  EXPECT_EQ(ops[1].FontColor, clBlue);
  // The selected state paints in the system highlight colour.
  row->State = {odSelected, odFocused};
  row->Canvas()->ClearOperations();
  row->PaintTo(image.Canvas(), 0, 0);
  EXPECT_EQ(image.Pixel(100, 10), ColorToRGB(clHighlight));
  EXPECT_EQ(row->Canvas()->Operations().back().Kind, TDrawOp::DrawFocusRect);
}

// Checks the pixel limits of each shape by probing the last pixel inside and the first one
// outside.
TEST(CanvasBitmap, FillsFramesLinesAndClippedText) {
  TBitmap b(40, 30);
  TCanvas* c = b.Canvas();
  EXPECT_EQ(b.Pixel(0, 0), clWhite);
  c->Brush()->SetColor(clLime);
  c->FillRect({5, 5, 15, 15});
  EXPECT_EQ(b.Pixel(5, 5), clLime);
  EXPECT_EQ(b.Pixel(14, 14), clLime);
  EXPECT_EQ(b.Pixel(15, 15), clWhite);  // right and bottom are exclusive
  c->Brush()->SetColor(clNavy);
  // The frame is drawn in the brush colour, not the pen's. Its last column is 29 and its last row
  // 9, and the middle stays unfilled.
  c->FrameRect({20, 0, 30, 10});
  EXPECT_EQ(b.Pixel(20, 5), clNavy);
  EXPECT_EQ(b.Pixel(29, 9), clNavy);
  EXPECT_EQ(b.Pixel(25, 5), clWhite);
  c->Pen()->SetColor(clRed);
  c->MoveTo(0, 20);
  c->LineTo(10, 20);
  EXPECT_EQ(b.Pixel(0, 20), clRed);
  EXPECT_EQ(b.Pixel(9, 20), clRed);
  EXPECT_EQ(b.Pixel(10, 20), clWhite);  // LineTo leaves the end point out
  // The pen still moves to the end point it left unpainted, so a following LineTo would start
  // there.
  EXPECT_EQ(c->PenPos(), (TPoint{10, 20}));
}

TEST(CanvasBitmap, TextRectPaintsOnlyInsideItsRectangle) {
  // Draws the same large text with and without a clip. The clear brush keeps a background fill out
  // of the comparison.
  auto draw = [](TBitmap& b, bool clipped) {
    TCanvas* c = b.Canvas();
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(clBlack);
    c->Font()->SetHeight(-20);
    if (clipped)
      c->TextRect({0, 0, 10, 30}, 0, 0, "MMMMMM");
    else
      c->TextOut(0, 0, "MMMMMM");
  };
  TBitmap free(60, 30), clipped(60, 30);
  draw(free, false);
  draw(clipped, true);
  // The unclipped drawing is the control: if the text were too short to pass column 10, the check
  // of the clipped one would prove nothing.
  EXPECT_TRUE(AnyPixel(free, {12, 0, 60, 30}, clBlack)) << "the text does not reach past the clip";
  EXPECT_FALSE(AnyPixel(clipped, {10, 0, 60, 30}, clBlack));
  EXPECT_TRUE(AnyPixel(clipped, {0, 0, 10, 30}, clBlack));
  // With a solid brush the rectangle is filled first.
  TBitmap filled(20, 20);
  filled.Canvas()->Brush()->SetColor(clYellow);
  // Empty text leaves the fill as the only thing that can colour a pixel.
  filled.Canvas()->TextRect({0, 0, 10, 10}, 0, 0, "");
  EXPECT_EQ(filled.Pixel(9, 9), clYellow);
  EXPECT_EQ(filled.Pixel(10, 10), clWhite);
}

TEST(CanvasBitmap, FocusRectInvertsSoDrawingItTwiceRestores) {
  TBitmap b(20, 20);
  TCanvas* c = b.Canvas();
  // The corner pixel goes from white to black, and the same call again brings it back.
  c->DrawFocusRect({2, 2, 18, 18});
  EXPECT_EQ(b.Pixel(2, 2), clBlack);
  c->DrawFocusRect({2, 2, 18, 18});
  EXPECT_EQ(b.Pixel(2, 2), clWhite);
}

TEST(CanvasBitmap, RoundRectPolylineAndTransparentDraw) {
  TBitmap b(30, 30);
  TCanvas* c = b.Canvas();
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetColor(clAqua);
  c->RoundRect(0, 0, 30, 30, 10, 10);
  EXPECT_EQ(b.Pixel(15, 15), clAqua);
  EXPECT_EQ(b.Pixel(0, 0), clWhite);  // the corner is rounded off
  EXPECT_EQ(b.Pixel(15, 0), clBlack);
  // Two segments that share a corner; the pixels checked lie on the horizontal and on the vertical
  // one.
  c->Polyline({{5, 5}, {20, 5}, {20, 10}});
  EXPECT_EQ(b.Pixel(12, 5), clBlack);
  EXPECT_EQ(b.Pixel(20, 8), clBlack);
  TBitmap sprite(4, 4);
  sprite.Canvas()->Brush()->SetColor(clFuchsia);
  sprite.Canvas()->FillRect({0, 0, 4, 4});
  sprite.Canvas()->Brush()->SetColor(clRed);
  // Leaves a one-pixel fuchsia border around a 2 by 2 red centre. Drawn at (10, 10), sprite pixel
  // (1, 1) lands on (11, 11) and the transparent corner on (10, 10).
  sprite.Canvas()->FillRect({1, 1, 3, 3});
  sprite.SetTransparent(true);
  sprite.SetTransparentColor(clFuchsia);
  c->Draw(10, 10, &sprite);
  EXPECT_EQ(b.Pixel(11, 11), clRed);
  EXPECT_EQ(b.Pixel(10, 10), clAqua);  // the transparent colour shows what lies below
  EXPECT_EQ(c->Operations().back().Kind, TDrawOp::Draw);
}

TEST(CanvasText, WidthAndHeightFollowTheFont) {
  TBitmap b(10, 10);
  TCanvas* c = b.Canvas();
  int narrow = c->TextWidth("i");
  int wide = c->TextWidth("WWW");
  EXPECT_GT(wide, narrow);
  EXPECT_EQ(c->TextWidth(""), 0);
  int small = c->TextHeight("A");
  // The font is changed through the canvas after the first measurement, so the second one must not
  // reuse the old height.
  c->Font()->SetHeight(-30);
  EXPECT_GT(c->TextHeight("A"), small);
  c->Font()->SetHeight(-11);
  TRect r{0, 0, 60, 0};
  // DT_CALCRECT measures: the rectangle starts with no height, and its width of 60 is the limit
  // for wrapping.
  int h = c->DrawText("one two three four five six", r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GT(h, c->TextHeight("A"));  // wrapped onto several lines
  EXPECT_LE(r.Width(), 60);
  // Line breaks: CR LF, LF and a carriage return alone each start a line, except on a single line.
  for (const char* text : {"a\r\nb", "a\nb", "a\rb"}) {
    TRect lines{0, 0, 60, 0};
    EXPECT_EQ(c->DrawText(text, lines, DT_CALCRECT), 2 * c->DrawText("a", lines, DT_CALCRECT))
        << text;
    EXPECT_EQ(c->DrawText(text, lines, DT_CALCRECT | DT_SINGLELINE), c->TextHeight("A")) << text;
  }
}

TEST(CanvasRegions, RoundRectUnionPolygonAsAHintBalloon) {
  // With these sizes the balloon's body is 43 high and its pointer ends at (45, 56), below the
  // body.
  const int W = 100, H = 60;
  HRGN body = CreateRoundRectRgn(0, 0, W, H - 17, 5, 5);
  TPoint pointer[] = {{2, 2},          {W - 2, 0},         {W - 2, H - 19},
                      {W / 2, H - 19}, {W / 2 - 5, H - 4}, {W / 2 + 14, H - 19},
                      {0, H - 19}};
  HRGN tail = CreatePolygonRgn(pointer, 7, ALTERNATE);
  // The body is both a source and the destination. The union is not a plain rectangle, hence
  // COMPLEXREGION.
  EXPECT_EQ(CombineRgn(body, body, tail, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(body, W / 2, 10));
  // This is (47, 52). At that height the pointer spans roughly x 46.3 to 50, so the point is
  // inside but close to its left edge.
  EXPECT_TRUE(PtInRegion(body, W / 2 - 3, H - 8));  // inside the pointer
  EXPECT_FALSE(PtInRegion(body, 5, H - 8));         // beside the pointer
  EXPECT_FALSE(PtInRegion(body, W + 1, 10));
  TRect box;
  GetRgnBox(body, box);
  EXPECT_EQ(box.Left, 0);
  EXPECT_GE(box.Bottom, H - 6);
  // A window takes the region over: only its inside is the window.
  THintWindow hint;
  hint.ActivateHint(Bounds(0, 0, W, H), "Balloon");
  EXPECT_TRUE(SetWindowRgn(hint.Handle(), body, true));
  EXPECT_TRUE(hint.Peer()->Widget()->mask().contains(QPoint(W / 2, 10)));
  EXPECT_FALSE(hint.Peer()->Widget()->mask().contains(QPoint(5, H - 8)));
  // GetWindowRgn copies into an existing region, so an empty one is created to receive the result.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_TRUE(GetWindowRgn(hint.Handle(), copy));
  EXPECT_TRUE(PtInRegion(copy, W / 2 - 3, H - 8));
  // Only the copy and the tail are deleted here. The body belongs to the window since SetWindowRgn
  // succeeded and must not be used or deleted by the test.
  DeleteObject(copy);
  DeleteObject(tail);
  // A null region removes the shape; in Qt an empty mask means that the widget is not masked.
  EXPECT_TRUE(SetWindowRgn(hint.Handle(), nullptr, true));
  EXPECT_TRUE(hint.Peer()->Widget()->mask().isEmpty());
}

TEST(CanvasColors, SystemColoursAndNames) {
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(192, 192, 192));
  EXPECT_EQ(ColorToRGB(clHighlight), RGB(0, 0, 128));
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(clInfoBk), RGB(255, 255, 225));
  EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));
  // Each colour must survive the way to text and back, including a plain RGB value beside the
  // named constants.
  for (TColor c : {clBtnFace, clRed, clInfoBk, RGB(1, 2, 3)}) {
    TColor back = 0;
    ASSERT_TRUE(IdentToColor(ColorToString(c), back)) << ColorToString(c);
    EXPECT_EQ(back, c);
  }
  EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
  TColor unused;
  EXPECT_FALSE(IdentToColor("clNoSuchColour", unused));
}

TEST(CanvasPaintBox, PaintsThroughItsEventOnTheParentsWindow) {
  TForm form;
  form.SetBounds(0, 0, 100, 60);
  auto* box = new TPaintBox(&form);
  box->SetParent(&form);
  box->SetBounds(10, 10, 40, 20);
  // The box covers columns 10 to 49 and rows 10 to 29 of the form. Pixel (20, 20) therefore shows
  // what the handler painted, and (5, 5) the form's own background.
  box->OnPaint = [box](TObject*) {
    box->Canvas()->Brush()->SetColor(clPurple);
    box->Canvas()->FillRect(box->ClientRect());
  };
  TBitmap image(100, 60);
  form.PaintTo(image.Canvas(), 0, 0);
  EXPECT_EQ(image.Pixel(20, 20), clPurple);
  EXPECT_EQ(image.Pixel(5, 5), ColorToRGB(clBtnFace));
}

// Check boxes in the system's look: a sunken edge, the inside in the window or face colour, and
// the tick black, or grey for the third state and inactive boxes.
TEST(CanvasFrameControl, CheckBoxesShowTheirStateInTheSystemColours) {
  // Inside is the colour just within the edge, Centre that of the middle pixel, where a tick shows
  // when there is one.
  struct TCase {
    UINT State;
    TColor Inside;
    TColor Centre;
  };
  const TCase cases[] = {
      {DFCS_BUTTONCHECK, clWindow, clWindow},
      {DFCS_BUTTONCHECK | DFCS_CHECKED, clWindow, clWindowText},
      {DFCS_BUTTON3STATE | DFCS_CHECKED, clBtnFace, clBtnShadow},
      {DFCS_BUTTON3STATE, clWindow, clWindow},
      {DFCS_BUTTONCHECK | DFCS_PUSHED, clBtnFace, clBtnFace},
      {DFCS_BUTTONCHECK | DFCS_INACTIVE | DFCS_CHECKED, clBtnFace, clBtnShadow},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.State);
    TBitmap b(20, 20);
    // Covers pixels 2 to 14 both ways. The checks go from the outer edge at 2 and the inner edge
    // at 3 to the light edge at 14, with the centre at 2 + 6 = 8.
    const TRect box = Bounds(2, 2, 13, 13);
    ASSERT_TRUE(b.Canvas()->DrawFrameControl(box, DFC_BUTTON, c.State));
    EXPECT_EQ(b.Pixel(2, 2), ColorToRGB(clBtnShadow));
    EXPECT_EQ(b.Pixel(3, 3), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(b.Pixel(14, 14), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(b.Pixel(5, 5), ColorToRGB(c.Inside));
    EXPECT_EQ(b.Pixel(8, 8), ColorToRGB(c.Centre));
    EXPECT_EQ(b.Pixel(1, 1), clWhite);  // nothing outside the box
    ASSERT_EQ(b.Canvas()->Operations().size(), 1u);
    EXPECT_EQ(b.Canvas()->Operations()[0].Kind, TDrawOp::FrameControl);
    EXPECT_EQ(b.Canvas()->Operations()[0].FrameState, c.State);
    EXPECT_EQ(b.Canvas()->Operations()[0].Rect, box);
  }
  TBitmap b(20, 20);
  // An unsupported control type must return false and leave no trace, neither a recorded operation
  // nor a changed pixel.
  EXPECT_FALSE(b.Canvas()->DrawFrameControl(Bounds(2, 2, 13, 13), 3, 0));
  EXPECT_TRUE(b.Canvas()->Operations().empty());
  EXPECT_EQ(b.Pixel(8, 8), clWhite);
}

TEST(CanvasFrameControl, TheSystemCheckBoxSheetHoldsFourColumnsOfThreeRows) {
  TBitmap sheet;
  ASSERT_TRUE(sheet.LoadSystemBitmap(OBM_CHECKBOXES));
  ASSERT_EQ(sheet.Width(), 4 * 13);
  ASSERT_EQ(sheet.Height(), 3 * 13);
  // Cells are 13 pixels square and 6 is the middle of one: column 1, row 2 reads pixel (19, 32).
  auto centre = [&](int column, int row) { return sheet.Pixel(column * 13 + 6, row * 13 + 6); };
  EXPECT_EQ(centre(0, 0), ColorToRGB(clWindow));
  EXPECT_EQ(centre(1, 0), ColorToRGB(clWindowText));
  EXPECT_EQ(centre(1, 1), ColorToRGB(clWindowText));  // the radio button's dot
  EXPECT_EQ(centre(1, 2), ColorToRGB(clBtnShadow));   // the third state
  EXPECT_EQ(centre(2, 0), ColorToRGB(clBtnFace));     // pushed

  // A failed load must leave the bitmap as it was, which the unchanged width shows.
  EXPECT_FALSE(sheet.LoadSystemBitmap(12345));
  EXPECT_EQ(sheet.Width(), 4 * 13);
}

}  // namespace
}  // namespace vcl

#pragma once
// Colours, fonts, brushes, pens, the canvas, bitmaps and pictures, and regions.
//
// A TCanvas draws onto whatever target it is bound to (a control's widget during its paint, a
// TBitmap's image) and also records every drawing operation, so tests can check either the pixels
// (TBitmap::Pixel) or the recorded list (TCanvas::Operations).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Types.h"
#include "vcl/Windows.h"

namespace vcl {

// ---- Colours ---------------------------------------------------------------------------------
// 0x00BBGGRR, or a system colour (0x80000000 | COLOR_ index), or clNone / clDefault.
using TColor = std::int32_t;

constexpr TColor RGB(int R, int G, int B) {
  return static_cast<TColor>((R & 0xFF) | ((G & 0xFF) << 8) | ((B & 0xFF) << 16));
}
constexpr int GetRValue(TColor C) { return C & 0xFF; }
constexpr int GetGValue(TColor C) { return (C >> 8) & 0xFF; }
constexpr int GetBValue(TColor C) { return (C >> 16) & 0xFF; }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colour indexes (GetSysColor) and the colours that name them.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;

constexpr TColor SystemColor(int Index) {
  return static_cast<TColor>(0x80000000u | static_cast<unsigned>(Index));
}
constexpr TColor clScrollBar = SystemColor(COLOR_SCROLLBAR);
constexpr TColor clBackground = SystemColor(COLOR_BACKGROUND);
constexpr TColor clActiveCaption = SystemColor(COLOR_ACTIVECAPTION);
constexpr TColor clInactiveCaption = SystemColor(COLOR_INACTIVECAPTION);
constexpr TColor clMenu = SystemColor(COLOR_MENU);
constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
constexpr TColor clWindowFrame = SystemColor(COLOR_WINDOWFRAME);
constexpr TColor clMenuText = SystemColor(COLOR_MENUTEXT);
constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
constexpr TColor clCaptionText = SystemColor(COLOR_CAPTIONTEXT);
constexpr TColor clActiveBorder = SystemColor(COLOR_ACTIVEBORDER);
constexpr TColor clInactiveBorder = SystemColor(COLOR_INACTIVEBORDER);
constexpr TColor clAppWorkSpace = SystemColor(COLOR_APPWORKSPACE);
constexpr TColor clHighlight = SystemColor(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);
constexpr TColor clGrayText = SystemColor(COLOR_GRAYTEXT);
constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);
constexpr TColor clInactiveCaptionText = SystemColor(COLOR_INACTIVECAPTIONTEXT);
constexpr TColor clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT);
constexpr TColor cl3DDkShadow = SystemColor(COLOR_3DDKSHADOW);
constexpr TColor cl3DLight = SystemColor(COLOR_3DLIGHT);
constexpr TColor clInfoText = SystemColor(COLOR_INFOTEXT);
constexpr TColor clInfoBk = SystemColor(COLOR_INFOBK);

// The RGB value of a system colour index (a fixed classic palette, the same on every machine).
TColor GetSysColor(int Index);
// Resolves system colours to RGB; clNone and clDefault become black.
TColor ColorToRGB(TColor Color);
// "clRed", "clBtnFace", or "$00BBGGRR" for other values; and back.
std::string ColorToString(TColor Color);
bool IdentToColor(const std::string& Ident, TColor& Color);

// ---- Fonts, brushes, pens --------------------------------------------------------------------
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };

// Base of font, brush and pen: Assign copies, OnChange fires after every change.
class TGraphicsObject : public TPersistent {
  RTL_DECLARE_CLASS(TGraphicsObject)
 public:
  TNotifyEvent OnChange;

 protected:
  void Changed();
};

class TFont : public TGraphicsObject {
  RTL_DECLARE_CLASS(TFont)
 public:
  TFont();
  void Assign(const TPersistent* Source) override;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& Name);
  // Size in points; Height in pixels, negative for the character height (Size = -Height * 72 / 96).
  int Size() const;
  void SetSize(int Size);
  int Height() const { return height_; }
  void SetHeight(int Height);
  TColor Color() const { return color_; }
  void SetColor(TColor Color);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles Style);
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch Pitch);
  bool Equals(const TFont& Other) const;

 private:
  std::string name_ = "MS Sans Serif";
  int height_ = -11;
  TColor color_ = clWindowText;
  TFontStyles style_;
  TFontPitch pitch_ = fpDefault;
};

enum TBrushStyle {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

class TBrush : public TGraphicsObject {
  RTL_DECLARE_CLASS(TBrush)
 public:
  void Assign(const TPersistent* Source) override;
  TColor Color() const { return color_; }
  void SetColor(TColor Color);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle Style);

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmCopy, pmNot, pmXor, pmMerge, pmMask };

class TPen : public TGraphicsObject {
  RTL_DECLARE_CLASS(TPen)
 public:
  void Assign(const TPersistent* Source) override;
  TColor Color() const { return color_; }
  void SetColor(TColor Color);
  int Width() const { return width_; }
  void SetWidth(int Width);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle Style);
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode Mode);

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
};

// ---- Regions ---------------------------------------------------------------------------------
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
constexpr int ERROR_REGION = 0;  // results of CombineRgn
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

HRGN CreateRectRgn(int X1, int Y1, int X2, int Y2);
// A rectangle with rounded corners; W and H are the width and height of the corner ellipse.
HRGN CreateRoundRectRgn(int X1, int Y1, int X2, int Y2, int W, int H);
HRGN CreatePolygonRgn(const TPoint* Points, int Count, int FillMode);
// Dest = Src1 <op> Src2 (Dest must exist already, as on the original). Returns the region kind.
int CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int Mode);
bool PtInRegion(HRGN Rgn, int X, int Y);
int GetRgnBox(HRGN Rgn, TRect& R);
bool DeleteObject(HRGN Rgn);

// ---- Canvas ----------------------------------------------------------------------------------
enum TOwnerDrawStateItem {
  odSelected,
  odGrayed,
  odDisabled,
  odChecked,
  odFocused,
  odDefault,
  odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;

// Text flags of DrawText/TextRect-like calls.
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
constexpr UINT DT_PATH_ELLIPSIS = 0x4000;

// Frame controls (DrawFrameControl): the kind, and for buttons the kind of button and its state.
constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFCS_BUTTONCHECK = 0x0000;
constexpr UINT DFCS_BUTTONRADIO = 0x0004;
constexpr UINT DFCS_BUTTON3STATE = 0x0008;
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_CHECKED = 0x0400;

// One recorded drawing operation.
struct TDrawOp {
  enum TKind {
    TextOut,
    TextRect,
    FillRect,
    FrameRect,
    DrawFocusRect,
    Rectangle,
    RoundRect,
    Ellipse,
    LineTo,
    Polyline,
    Polygon,
    FillRgn,
    FrameRgn,
    Draw,
    StretchDraw,
    Pixel,
    FrameControl
  };
  TKind Kind;
  TRect Rect;                  // the rectangle, or the bounding box of the points
  std::vector<TPoint> Points;  // lines and polygons (LineTo: from, to)
  std::string Text;            // text operations
  TColor PenColor = clBlack;   // resolved RGB colours at the time of drawing
  TColor BrushColor = clWhite;
  TColor FontColor = clBlack;
  bool BrushClear = false;  // brush style was bsClear
  TFontStyles FontStyle;
  UINT FrameState = 0;  // FrameControl: the DFCS_ state flags
};

class TGraphic;
class TCanvasTarget;  // private: what a canvas paints on

class TCanvas : public TPersistent {
  RTL_DECLARE_CLASS(TCanvas)
 public:
  TCanvas();
  ~TCanvas() override;

  TFont* Font() const { return font_.get(); }
  TBrush* Brush() const { return brush_.get(); }
  TPen* Pen() const { return pen_.get(); }
  TPoint PenPos() const { return penPos_; }
  void SetPenPos(TPoint P) { penPos_ = P; }

  // True while the canvas is bound to something to paint on (a paint event, a bitmap).
  bool HandleAllocated() const;

  void TextOut(int X, int Y, const std::string& Text);
  // Text at (X, Y), clipped to R; the brush fills R first unless it is bsClear.
  void TextRect(const TRect& R, int X, int Y, const std::string& Text);
  // DrawText of the original: text laid out in R by DT_ flags; DT_CALCRECT only measures (R grows).
  int DrawText(const std::string& Text, TRect& R, UINT Format);
  int TextWidth(const std::string& Text);
  int TextHeight(const std::string& Text);
  TSize TextExtent(const std::string& Text);

  void FillRect(const TRect& R);                   // brush
  void FrameRect(const TRect& R);                  // one-pixel frame in the brush colour
  void DrawFocusRect(const TRect& R);              // dotted, inverting
  void Rectangle(int X1, int Y1, int X2, int Y2);  // pen outline, brush inside
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);  // excludes the end point, as on the original
  void Polyline(const std::vector<TPoint>& Points);
  void Polygon(const std::vector<TPoint>& Points);
  void FillRgn(HRGN Rgn);  // brush
  void FrameRgn(HRGN Rgn, int W, int H);
  void Draw(int X, int Y, TGraphic* Graphic);
  void StretchDraw(const TRect& R, TGraphic* Graphic);
  void CopyRect(const TRect& Dest, TCanvas* Source, const TRect& SourceRect);
  // DrawFrameControl of the original: a check box or radio button in the system's look, filling
  // R (DFC_BUTTON with DFCS_ flags; a ticked DFCS_BUTTON3STATE box is the greyed, third state).
  // False for other kinds, which draw nothing.
  bool DrawFrameControl(const TRect& R, UINT Type, UINT State);

  // Pixels: reading works on image-backed canvases (a TBitmap's); elsewhere it gives clNone.
  TColor Pixel(int X, int Y) const;
  void SetPixel(int X, int Y, TColor Color);

  // Clipping to a rectangle for the following operations; ClearClip removes it.
  void ClipRect(const TRect& R);
  void ClearClip();
  TRect ClipBounds() const;

  const std::vector<TDrawOp>& Operations() const { return ops_; }
  void ClearOperations() { ops_.clear(); }

  // Binding to a paint target: used by controls and bitmaps (src/), not by applications.
  void BindTarget(TCanvasTarget* Target);
  TCanvasTarget* Target() const { return target_; }

 private:
  void Record(TDrawOp Op);
  std::unique_ptr<TFont> font_;
  std::unique_ptr<TBrush> brush_;
  std::unique_ptr<TPen> pen_;
  TPoint penPos_;
  TCanvasTarget* target_ = nullptr;
  bool hasClip_ = false;
  TRect clip_;
  std::vector<TDrawOp> ops_;
};

// ---- Graphics --------------------------------------------------------------------------------
class TGraphic : public TPersistent {
  RTL_DECLARE_CLASS(TGraphic)
 public:
  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Paints the graphic into R on the canvas (scaled when sizes differ).
  virtual void Draw(TCanvas* Canvas, const TRect& R) = 0;
  virtual void LoadFromFile(const std::filesystem::path& File) = 0;  // host path
  virtual void SaveToFile(const std::filesystem::path& File) = 0;
  TNotifyEvent OnChange;
};

// The system's check box bitmap: four columns (clear, ticked, pushed, pushed and ticked) of three
// rows (check boxes, radio buttons, three-state boxes), each image a check box's size.
constexpr int OBM_CHECKBOXES = 32759;

class TBitmapImage;  // private: the image behind a bitmap

// A bitmap in memory; its Canvas paints into the image. Loads and saves BMP and PNG files.
class TBitmap : public TGraphic {
  RTL_DECLARE_CLASS(TBitmap)
 public:
  TBitmap();
  TBitmap(int Width, int Height);
  ~TBitmap() override;
  void Assign(const TPersistent* Source) override;

  bool Empty() const override;
  int Width() const override;
  int Height() const override;
  void SetWidth(int Width);
  void SetHeight(int Height);
  void SetSize(int Width, int Height);
  void Draw(TCanvas* Canvas, const TRect& R) override;
  void LoadFromFile(const std::filesystem::path& File) override;
  void SaveToFile(const std::filesystem::path& File) override;
  // One of the system's own bitmaps (LoadBitmap with an OBM_ identifier); false, leaving the
  // bitmap as it was, for an identifier the system does not have.
  bool LoadSystemBitmap(int Id);

  TCanvas* Canvas();
  TColor Pixel(int X, int Y) const;  // RGB, clNone outside
  // Pixels of TransparentColor are not drawn (default: the bottom-left pixel's colour).
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Value) { transparent_ = Value; }
  TColor TransparentColor() const;
  void SetTransparentColor(TColor Color) { transparentColor_ = Color; }

  TBitmapImage* Image() const { return image_.get(); }  // src/ only

 private:
  std::unique_ptr<TBitmapImage> image_;
  std::unique_ptr<TCanvas> canvas_;
  bool transparent_ = false;
  TColor transparentColor_ = clDefault;
};

// Holds one graphic (a bitmap here).
class TPicture : public TPersistent {
  RTL_DECLARE_CLASS(TPicture)
 public:
  TPicture();
  ~TPicture() override;
  void Assign(const TPersistent* Source) override;
  TGraphic* Graphic() const;
  TBitmap* Bitmap();  // makes an empty bitmap when there is none
  int Width() const;
  int Height() const;
  void LoadFromFile(const std::filesystem::path& File);
  void SaveToFile(const std::filesystem::path& File);
  TNotifyEvent OnChange;

 private:
  std::unique_ptr<TBitmap> bitmap_;
};

}  // namespace vcl

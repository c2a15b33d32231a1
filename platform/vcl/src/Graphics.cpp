/*
 * Resolves colour values to plain RGB, converts them to and from text, and holds the font, brush
 * and pen settings that drawing uses. A negative colour is an index into a fixed system palette,
 * and other values carry the RGB bits themselves. The graphics objects are plain stores of values:
 * a setter keeps a new value and calls Changed, which runs the OnChange handler if there is one.
 * Assign copies the fields directly from an object of the same class, so that the owner hears of
 * the new state once and not field by field.
 */
#include "vcl/Graphics.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "rtl/Strings.h"

namespace vcl {

RTL_DEFINE_ABSTRACT_CLASS(TGraphicsObject, TPersistent)
RTL_DEFINE_CLASS(TFont, TGraphicsObject)
RTL_DEFINE_CLASS(TBrush, TGraphicsObject)
RTL_DEFINE_CLASS(TPen, TGraphicsObject)

// ---- Colours ---------------------------------------------------------------------------------

TColor GetSysColor(int Index) {
  // The classic Windows scheme, so that rendered pictures are the same on every machine.
  static const std::array<TColor, 25> palette = {
      RGB(192, 192, 192),  // scroll bar
      RGB(0, 128, 128),    // background
      RGB(0, 0, 128),      // active caption
      RGB(128, 128, 128),  // inactive caption
      RGB(192, 192, 192),  // menu
      RGB(255, 255, 255),  // window
      RGB(0, 0, 0),        // window frame
      RGB(0, 0, 0),        // menu text
      RGB(0, 0, 0),        // window text
      RGB(255, 255, 255),  // caption text
      RGB(192, 192, 192),  // active border
      RGB(192, 192, 192),  // inactive border
      RGB(128, 128, 128),  // application workspace
      RGB(0, 0, 128),      // highlight
      RGB(255, 255, 255),  // highlight text
      RGB(192, 192, 192),  // button face
      RGB(128, 128, 128),  // button shadow
      RGB(128, 128, 128),  // grey text
      RGB(0, 0, 0),        // button text
      RGB(192, 192, 192),  // inactive caption text
      RGB(255, 255, 255),  // button highlight
      RGB(0, 0, 0),        // 3D dark shadow
      RGB(223, 223, 223),  // 3D light
      RGB(0, 0, 0),        // info text
      RGB(255, 255, 225),  // info background
  };
  // ColorToRGB can pass an index up to 255, since it masks just the low byte, so an index past the
  // last entry, 24, has to end here as black.
  if (Index < 0 || Index >= static_cast<int>(palette.size())) return clBlack;
  return palette[static_cast<std::size_t>(Index)];
}

TColor ColorToRGB(TColor Color) {
  // These two are tested first, so they come out black whatever the tests below would make of
  // their values.
  if (Color == clNone || Color == clDefault) return clBlack;
  // The low byte of a negative colour is the palette index. For example, $8000000F gives index 15,
  // the button face, which is RGB(192, 192, 192).
  if (Color < 0) return GetSysColor(Color & 0xFF);
  return Color & 0xFFFFFF;
}

namespace {

// The order matters for clSilver, which is listed twice: ColorToString takes the first match and
// writes "clSilver", while IdentToColor also accepts "clLtGray". Keep the array size in step with
// the list, as a size that is too large leaves entries with a null name at the end.
const std::array<std::pair<TColor, const char*>, 44> kColorNames = {{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clSilver, "clLtGray"},
}};

}  // namespace

// A colour found in the table is written by name, and others as a dollar sign with eight hex
// digits: 0x123456 becomes "$00123456". IdentToColor reads both forms back.
std::string ColorToString(TColor Color) {
  for (const auto& [value, name] : kColorNames)
    if (value == Color) return name;
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(Color));
  return buf;
}

// Color is written just before a true result, so after a false one the caller still has its old
// value.
bool IdentToColor(const std::string& Ident, TColor& Color) {
  for (const auto& [value, name] : kColorNames) {
    if (rtl::SameText(Ident, name)) {
      Color = value;
      return true;
    }
  }
  // A lone "$" has no digits and falls through to the false result.
  if (Ident.size() > 1 && Ident[0] == '$') {
    // stoul throws when no hex digit follows the dollar sign, and that becomes a false result.
    // Eight digits with the top bit set, such as "$8000000F", turn into a negative colour in the
    // cast, which makes them a system colour again.
    try {
      Color = static_cast<TColor>(std::stoul(Ident.substr(1), nullptr, 16));
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  return false;
}

// ---- Graphics objects ------------------------------------------------------------------------

void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

TFont::TFont() = default;

void TFont::Assign(const TPersistent* Source) {
  // The cast gives null for a null Source or one of another class, and both cases go to the base
  // class.
  if (auto* f = dynamic_cast<const TFont*>(Source)) {
    // Equal fonts end here without a notification, and so does assigning a font to itself.
    if (Equals(*f)) return;
    // The setters are not used, because each would call the handler while the font was still half
    // copied.
    name_ = f->name_;
    height_ = f->height_;
    color_ = f->color_;
    style_ = f->style_;
    pitch_ = f->pitch_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

// A field added to the font belongs here as well as in Assign; otherwise two fonts that differ
// just in that field would count as equal and the copy would be skipped.
bool TFont::Equals(const TFont& o) const {
  return name_ == o.name_ && height_ == o.height_ && color_ == o.color_ && style_ == o.style_ &&
         pitch_ == o.pitch_;
}

void TFont::SetName(const std::string& Name) {
  if (Name == name_) return;
  name_ = Name;
  Changed();
}

// Converts pixels to points at a fixed 96 pixels and 72 points to the inch, and drops the sign of
// the height. A height of -13 is 9.75 points, which rounds to 10.
int TFont::Size() const {
  if (height_ < 0) return static_cast<int>(std::lround(-height_ * 72.0 / 96.0));
  return static_cast<int>(std::lround(height_ * 72.0 / 96.0));
}

// The height is stored as a negative number: size 10 is 13.33 pixels, so the height becomes -13,
// and Size gives 10 again.
void TFont::SetSize(int Size) { SetHeight(-static_cast<int>(std::lround(Size * 96.0 / 72.0))); }

void TFont::SetHeight(int Height) {
  if (Height == height_) return;
  height_ = Height;
  Changed();
}

void TFont::SetColor(TColor Color) {
  if (Color == color_) return;
  color_ = Color;
  Changed();
}

void TFont::SetStyle(TFontStyles Style) {
  if (Style == style_) return;
  style_ = Style;
  Changed();
}

void TFont::SetPitch(TFontPitch Pitch) {
  if (Pitch == pitch_) return;
  pitch_ = Pitch;
  Changed();
}

void TBrush::Assign(const TPersistent* Source) {
  if (auto* b = dynamic_cast<const TBrush*>(Source)) {
    // Copying the fields directly also keeps a clear brush clear, where SetColor would make it
    // solid. Unlike TFont, this reports a change even when both brushes were equal.
    color_ = b->color_;
    style_ = b->style_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor Color) {
  // An unchanged colour is no reason to stop when the brush is clear, since the call must still
  // make it solid.
  if (Color == color_ && style_ != bsClear) return;
  color_ = Color;
  // Giving a clear brush a colour makes it solid, as on the original.
  if (style_ == bsClear) style_ = bsSolid;
  Changed();
}

// To get a clear brush with a certain colour, set the colour first and the style after it; the
// other order ends in a solid brush.
void TBrush::SetStyle(TBrushStyle Style) {
  if (Style == style_) return;
  style_ = Style;
  Changed();
}

void TPen::Assign(const TPersistent* Source) {
  if (auto* p = dynamic_cast<const TPen*>(Source)) {
    color_ = p->color_;
    width_ = p->width_;
    style_ = p->style_;
    mode_ = p->mode_;
    // Reported once after the four fields are in place, even if none of them differs.
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor Color) {
  if (Color == color_) return;
  color_ = Color;
  Changed();
}

void TPen::SetWidth(int Width) {
  if (Width == width_) return;
  width_ = Width;
  Changed();
}

void TPen::SetStyle(TPenStyle Style) {
  if (Style == style_) return;
  style_ = Style;
  Changed();
}

void TPen::SetMode(TPenMode Mode) {
  if (Mode == mode_) return;
  mode_ = Mode;
  Changed();
}

}  // namespace vcl

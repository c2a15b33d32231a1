/*
 * Reads the editor's colours and font from separate typed registry values and turns a highlight
 * into one comma-separated string. GetReservedWordFont hands over to the inherited ApplyHighlight,
 * while ReadHighlight supplies the string form by way of IndexToColor.
 */
#include "addin/settings/TQRVD4RegIDE.h"

#include "rtl/Exception.h"
#include "rtl/Strings.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVD4RegIDE, TRegIDE)

namespace {

// The position is the stored colour index, so the order must not change: index 9 gives clRed.
constexpr vcl::TColor kStandardColors[16] = {
    vcl::clBlack, vcl::clMaroon,  vcl::clGreen, vcl::clOlive, vcl::clNavy, vcl::clPurple,
    vcl::clTeal,  vcl::clSilver,  vcl::clGray,  vcl::clRed,   vcl::clLime, vcl::clYellow,
    vcl::clBlue,  vcl::clFuchsia, vcl::clAqua,  vcl::clWhite};

bool IsTrue(const std::string& text) { return rtl::SameText(text, "true"); }

}  // namespace

vcl::TColor TQRVD4RegIDE::IndexToColor(int index) {
  if (index < 0 || index > 15) throw rtl::Exception("Index is " + rtl::IntToStr(index));
  return kStandardColors[index];
}

// With nothing stored the result is "0,0,,1,1,0,0": both colours fall back to index 0 (black), the
// style is empty and both default marks are set. Bold and underline together give "BU". The last
// two fields are constant zeros that fill up the string form.
std::string TQRVD4RegIDE::ReadHighlight(const std::string& element) {
  const std::string key = "Editor\\Highlight\\" + element;
  const vcl::TColor foreground = IndexToColor(ReadIDEInteger(key, "Foreground Color", 0));
  const vcl::TColor background = IndexToColor(ReadIDEInteger(key, "Background Color", 0));
  std::string style;
  if (IsTrue(ReadIDEString(key, "Bold", "false"))) style += "B";
  if (IsTrue(ReadIDEString(key, "Italic", "false"))) style += "I";
  if (IsTrue(ReadIDEString(key, "Underline", "false"))) style += "U";
  const bool defaultForeground = IsTrue(ReadIDEString(key, "Default Foreground", "True"));
  const bool defaultBackground = IsTrue(ReadIDEString(key, "Default Background", "True"));
  return rtl::IntToStr(foreground) + "," + rtl::IntToStr(background) + "," + style + "," +
         (defaultForeground ? "1" : "0") + "," + (defaultBackground ? "1" : "0") + ",0,0";
}

vcl::TColor TQRVD4RegIDE::GetReservedWordFont(vcl::TFont& font) {
  return ApplyHighlight("Reserved word", font);
}

std::string TQRVD4RegIDE::GetEditorFontName() {
  return ReadIDEString("Editor\\Options", "Editor Font", "Courier New");
}

int TQRVD4RegIDE::GetEditorFontSize() { return ReadIDEInteger("Editor\\Options", "Font Size", 10); }

}  // namespace qrv

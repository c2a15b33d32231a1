/*
 * Fills the host's registry keys under HKEY_CURRENT_USER with default editor colours and font.
 * WriteEditorDefaults picks one of two layouts by the variant: a single comma-separated string per
 * element, or a sub-key per element with separate values. Both go through TDefaultsWriter, which
 * writes a value only where none exists, so settings already there survive and the call can be
 * repeated.
 */
#include "hostide/EditorDefaults.h"

#include <string>

#include "win/Registry.h"

namespace hostide {

namespace {

// The standard colours as the class library stores them (0x00BBGGRR).
constexpr int clBlack = 0, clNavy = 0x800000, clWhite = 0xFFFFFF;

// Holds the same colours twice, as values and as palette indexes, since the layouts store them
// differently; a change to one needs the matching change to the other.
struct TElement {
  const char* delphi3Name;               // value name of the Delphi 3 layout
  const char* delphi4Name;               // sub-key name of the Delphi 4 layout
  int foreground, background;            // colour values (Delphi 3 layout)
  int foregroundIndex, backgroundIndex;  // indexes into the 16 standard colours (Delphi 4 layout)
  bool bold, italic;
  bool defaultForeground, defaultBackground;
};

// Black identifiers on white, bold reserved words, navy italic comments.
const TElement kElements[] = {
    {"Comment", "Comment", clNavy, clWhite, 4, 15, false, true, false, true},
    {"Identifier", "Identifier", clBlack, clWhite, 0, 15, false, false, false, false},
    {"Reserved_word", "Reserved word", clBlack, clWhite, 0, 15, true, false, false, true},
};

// Opens one key for its lifetime and creates it if needed, so writing to another key takes another
// writer.
class TDefaultsWriter {
 public:
  explicit TDefaultsWriter(const std::string& key) {
    reg_.SetRootKey(win::HKEY_CURRENT_USER);
    reg_.OpenKey("\\" + key, true);
  }
  void String(const std::string& name, const std::string& value) {
    if (!reg_.ValueExists(name)) reg_.WriteString(name, value);
  }
  void Integer(const std::string& name, int value) {
    if (!reg_.ValueExists(name)) reg_.WriteInteger(name, value);
  }

 private:
  win::TRegistry reg_;
};

// The sub-key layout keeps its switches as text, not as integers.
std::string Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

void WriteEditorDefaults(const THostVariant& variant) {
  const std::string base = variant.BaseRegistryKey();
  if (variant.HighlightLayout == THighlightLayout::Delphi3) {
    TDefaultsWriter highlight(base + "\\Highlight");
    for (const auto& e : kElements) {
      std::string style = std::string(e.bold ? "B" : "") + (e.italic ? "I" : "");
      // Colours are written in decimal: Comment becomes "8388608,16777215,I,0,1,0,0" and
      // Reserved_word "0,16777215,B,0,1,0,0". Without bold or italic the style field stays empty,
      // but its comma remains.
      highlight.String(e.delphi3Name, std::to_string(e.foreground) + "," +
                                          std::to_string(e.background) + "," + style + "," +
                                          (e.defaultForeground ? "1" : "0") + "," +
                                          (e.defaultBackground ? "1" : "0") + ",0,0");
    }
    TDefaultsWriter editor(base + "\\Editor");
    editor.String("FontName", "Courier New");
    editor.String("FontSize", "10");
    return;
  }
  for (const auto& e : kElements) {
    TDefaultsWriter element(base + "\\Editor\\Highlight\\" + e.delphi4Name);
    element.Integer("Foreground Color", e.foregroundIndex);
    element.Integer("Background Color", e.backgroundIndex);
    element.String("Default Foreground", Flag(e.defaultForeground));
    element.String("Default Background", Flag(e.defaultBackground));
    element.String("Bold", Flag(e.bold));
    element.String("Italic", Flag(e.italic));
    element.String("Underline", Flag(false));
  }
  TDefaultsWriter options(base + "\\Editor\\Options");
  options.String("Editor Font", "Courier New");
  // An integer here, while the other layout stores its size as a string.
  options.Integer("Font Size", 10);
}

}  // namespace hostide

/*
 * Packs a key and its modifiers into one TShortCut and converts that to and from text. The virtual
 * key sits in the low byte with the modifier flags above it. KeyName is the one source of key
 * names: ShortCutToText prints from it and TextToShortCut searches it, so a name added there works
 * in both directions.
 */
#include "vcl/ShortCuts.h"

#include <array>
#include <utility>

#include "rtl/Strings.h"

namespace vcl {

namespace {

const std::array<std::pair<WORD, const char*>, 15> kNames = {{
    {VK_BACK, "BkSp"},
    {VK_TAB, "Tab"},
    {VK_RETURN, "Enter"},
    {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"},
    {VK_NEXT, "PgDn"},
    {VK_END, "End"},
    {VK_HOME, "Home"},
    {VK_LEFT, "Left"},
    {VK_UP, "Up"},
    {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},
    {VK_INSERT, "Ins"},
    {VK_DELETE, "Del"},
}};

// Returns an empty string for a key without a name, which both callers take as "no such shortcut".
// Letters and digits need no table, since their virtual key codes equal their character codes.
std::string KeyName(WORD Key) {
  if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))
    return std::string(1, static_cast<char>(Key));
  if (Key >= VK_F1 && Key <= VK_F24) {
    // Appended rather than "F" + to_string: GCC 12 at -O3 warns falsely on the concatenation.
    std::string Name = "F";
    // F1 itself gives 1, and VK_F1 + 11 gives "F12".
    Name += std::to_string(Key - VK_F1 + 1);
    return Name;
  }
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return "Num " + std::to_string(Key - VK_NUMPAD0);
  for (const auto& [vk, name] : kNames)
    if (vk == Key) return name;
  switch (Key) {
    case VK_MULTIPLY:
      return "Num *";
    case VK_ADD:
      return "Num +";
    case VK_SUBTRACT:
      return "Num -";
    case VK_DIVIDE:
      return "Num /";
    case VK_DECIMAL:
      return "Num Del";
    case VK_OEM_PLUS:
      return "=";
    case VK_OEM_MINUS:
      return "-";
    case VK_OEM_COMMA:
      return ",";
    case VK_OEM_PERIOD:
      return ".";
    case VK_OEM_1:
      return ";";
    case VK_OEM_2:
      return "/";
    case VK_OEM_3:
      return "`";
    case VK_OEM_4:
      return "[";
    case VK_OEM_5:
      return "\\";
    case VK_OEM_6:
      return "]";
    case VK_OEM_7:
      return "'";
    default:
      return {};
  }
}

}  // namespace

TShortCut ShortCut(WORD Key, TShiftState Shift) {
  // A key beyond the low byte would run into the modifier flags.
  if (Key & 0xFF00) return scNone;
  TShortCut s = Key;
  if (Shift.Contains(ssShift)) s |= scShift;
  if (Shift.Contains(ssCtrl)) s |= scCtrl;
  if (Shift.Contains(ssAlt)) s |= scAlt;
  return s;
}

void ShortCutToKey(TShortCut ShortCut, WORD& Key, TShiftState& Shift) {
  Key = ShortCut & 0xFF;
  Shift = {};
  if (ShortCut & scShift) Shift.Include(ssShift);
  if (ShortCut & scCtrl) Shift.Include(ssCtrl);
  if (ShortCut & scAlt) Shift.Include(ssAlt);
}

std::string ShortCutToText(TShortCut ShortCut) {
  std::string name = KeyName(ShortCut & 0xFF);
  if (name.empty()) return {};
  std::string text;
  // The order is fixed, so text read as "Ctrl+Shift+A" is written back as "Shift+Ctrl+A".
  if (ShortCut & scShift) text += "Shift+";
  if (ShortCut & scCtrl) text += "Ctrl+";
  if (ShortCut & scAlt) text += "Alt+";
  return text + name;
}

TShortCut TextToShortCut(const std::string& Text) {
  std::string rest = Text;
  TShortCut mods = 0;
  // Repeats until a pass strips nothing, which allows the modifiers in any order. "Ctrl+Shift+a"
  // loses "Ctrl+" in the first pass and "Shift+" in the second; the third finds none and leaves
  // "a".
  for (bool found = true; found;) {
    found = false;
    for (auto [prefix, bit] : {std::pair<const char*, TShortCut>{"Shift+", scShift},
                               {"Ctrl+", scCtrl},
                               {"Alt+", scAlt}}) {
      std::string p = prefix;
      // The text must be longer than the prefix, so a bare "Ctrl+" is not stripped to nothing; it
      // stays as a key name, matches none and gives scNone.
      if (rest.size() > p.size() && rtl::SameText(rest.substr(0, p.size()), p)) {
        mods |= bit;
        rest = rest.substr(p.size());
        found = true;
      }
    }
  }
  if (rest.empty()) return scNone;
  // Looks the name up by producing the name of each code in turn, so "a" stops at 65, the code of
  // A. Code 0 is left out as no key.
  for (int key = 1; key < 256; ++key) {
    std::string name = KeyName(static_cast<WORD>(key));
    if (!name.empty() && rtl::SameText(name, rest)) return static_cast<TShortCut>(key | mods);
  }
  return scNone;
}

}  // namespace vcl

/*
 * Translates between Qt keys, modifiers and mouse buttons on one side and virtual-key codes and
 * shift states on the other. Letters, digits and function keys are converted by arithmetic on
 * consecutive codes; other keys go through one table, which VirtualKeyOf searches by Qt key and
 * QtKeyOf by virtual key. TextOf needs no Qt event: it works from a code and a shift state, with
 * the characters of a US keyboard. NoteModifiers alone changes state, by noting keys as down or
 * up.
 */
#include "Keyboard.h"

#include <array>
#include <utility>

#include "WindowTable.h"
#include "vcl/Windows.h"

namespace vcl::detail {

namespace {

// The order of rows matters for QtKeyOf, which takes the first match where several Qt keys share a
// code: VK_RETURN gives Key_Return, not Key_Enter, and VK_OEM_PLUS gives Key_Plus, not Key_Equal.
// The array size must match the number of rows, since a larger one would add zero pairs that match
// code 0.
const std::array<std::pair<int, WORD>, 54> kKeys = {{
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, VK_SELECT},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Exclam, '1'},
}};

}  // namespace

WORD VirtualKeyOf(const QKeyEvent& Event) {
  int k = Event.key();
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<WORD>('A' + (k - Qt::Key_A));
  if (k >= Qt::Key_0 && k <= Qt::Key_9) {
    // Qt uses the same key for both sets of digits, and only this modifier tells them apart: Key_5
    // gives VK_NUMPAD5 with it and '5' without.
    if (Event.modifiers() & Qt::KeypadModifier)
      return static_cast<WORD>(VK_NUMPAD0 + (k - Qt::Key_0));
    return static_cast<WORD>('0' + (k - Qt::Key_0));
  }
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<WORD>(VK_F1 + (k - Qt::Key_F1));
  for (const auto& [qt, vk] : kKeys)
    if (qt == k) return vk;
  return 0;
}

int QtKeyOf(WORD VirtKey) {
  if (VirtKey >= 'A' && VirtKey <= 'Z') return Qt::Key_A + (VirtKey - 'A');
  if (VirtKey >= '0' && VirtKey <= '9') return Qt::Key_0 + (VirtKey - '0');
  // The keypad origin is lost here: VK_NUMPAD7 and '7' both give Key_7. An event built from the
  // result needs KeypadModifier to lead back to VK_NUMPAD7.
  if (VirtKey >= VK_NUMPAD0 && VirtKey <= VK_NUMPAD9) return Qt::Key_0 + (VirtKey - VK_NUMPAD0);
  if (VirtKey >= VK_F1 && VirtKey <= VK_F24) return Qt::Key_F1 + (VirtKey - VK_F1);
  for (const auto& [qt, vk] : kKeys)
    if (vk == VirtKey) return qt;
  return Qt::Key_unknown;
}

QString TextOf(WORD VirtKey, TShiftState Shift) {
  if (Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return {};
  // Only Shift decides the case of letters; Caps Lock is not looked at. Without it 'C', two past
  // 'A', becomes 'c', two past 'a'.
  bool shift = Shift.Contains(ssShift);
  if (VirtKey >= 'A' && VirtKey <= 'Z')
    return QString(QChar(shift ? VirtKey : VirtKey - 'A' + 'a'));
  if (VirtKey >= '0' && VirtKey <= '9') {
    // Indexed by the digit, so the list starts with the character above 0: Shift and '2' give
    // shifted[2], which is '@'.
    static const char* shifted = ")!@#$%^&*(";
    return QString(QChar(shift ? shifted[VirtKey - '0'] : VirtKey));
  }
  if (VirtKey >= VK_NUMPAD0 && VirtKey <= VK_NUMPAD9)
    return QString(QChar('0' + VirtKey - VK_NUMPAD0));
  switch (VirtKey) {
    case VK_SPACE:
      return " ";
    case VK_RETURN:
      return "\r";
    case VK_TAB:
      return "\t";
    case VK_BACK:
      return "\b";
    case VK_ESCAPE:
      return "\x1b";
    case VK_OEM_PLUS:
      return shift ? "+" : "=";
    case VK_OEM_MINUS:
      return shift ? "_" : "-";
    case VK_OEM_COMMA:
      return shift ? "<" : ",";
    case VK_OEM_PERIOD:
      return shift ? ">" : ".";
    case VK_OEM_1:
      return shift ? ":" : ";";
    case VK_OEM_2:
      return shift ? "?" : "/";
    case VK_OEM_3:
      return shift ? "~" : "`";
    case VK_OEM_4:
      return shift ? "{" : "[";
    case VK_OEM_5:
      return shift ? "|" : "\\";
    case VK_OEM_6:
      return shift ? "}" : "]";
    case VK_OEM_7:
      return shift ? "\"" : "'";
    case VK_MULTIPLY:
      return "*";
    case VK_ADD:
      return "+";
    case VK_SUBTRACT:
      return "-";
    case VK_DECIMAL:
      return ".";
    case VK_DIVIDE:
      return "/";
    default:
      return {};
  }
}

Qt::KeyboardModifiers ModifiersOf(TShiftState Shift) {
  Qt::KeyboardModifiers m;
  if (Shift.Contains(ssShift)) m |= Qt::ShiftModifier;
  if (Shift.Contains(ssCtrl)) m |= Qt::ControlModifier;
  if (Shift.Contains(ssAlt)) m |= Qt::AltModifier;
  return m;
}

// Modifiers without a counterpart here, such as Meta and the keypad flag, are dropped.
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers) {
  TShiftState s;
  if (Modifiers & Qt::ShiftModifier) s.Include(ssShift);
  if (Modifiers & Qt::ControlModifier) s.Include(ssCtrl);
  if (Modifiers & Qt::AltModifier) s.Include(ssAlt);
  return s;
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  TShiftState s = ShiftStateOf(Modifiers);
  if (Buttons & Qt::LeftButton) s.Include(ssLeft);
  if (Buttons & Qt::RightButton) s.Include(ssRight);
  if (Buttons & Qt::MiddleButton) s.Include(ssMiddle);
  return s;
}

void NoteModifiers(Qt::KeyboardModifiers Modifiers) {
  // Notes a key only when the event and the recorded state differ, so that a run of events with
  // Shift held counts as one press. GetKeyState is negative while a key is down. The modifiers do
  // not tell which side was pressed, so the left key is noted together with the general one.
  auto set = [](WORD vk, WORD left, bool down) {
    if (down) {
      if (GetKeyState(vk) >= 0) {
        NoteKeyDown(vk);
        NoteKeyDown(left);
      }
    } else if (GetKeyState(vk) < 0) {
      NoteKeyUp(vk);
      NoteKeyUp(left);
    }
  };
  set(VK_SHIFT, VK_LSHIFT, Modifiers & Qt::ShiftModifier);
  set(VK_CONTROL, VK_LCONTROL, Modifiers & Qt::ControlModifier);
  set(VK_MENU, VK_LMENU, Modifiers & Qt::AltModifier);
}

}  // namespace vcl::detail

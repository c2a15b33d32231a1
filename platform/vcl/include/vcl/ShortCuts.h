#pragma once
// Short-cut codes of menu items and hot keys: a virtual-key code plus modifier bits, and their text
// ("Ctrl+S", "Shift+Ins", "F5").

#include <string>

#include "vcl/Messages.h"

namespace vcl {

using TShortCut = WORD;
constexpr TShortCut scNone = 0;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

TShortCut ShortCut(WORD Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, WORD& Key, TShiftState& Shift);
// "Ctrl+Shift+F5"; "" for scNone or keys without a name.
std::string ShortCutToText(TShortCut ShortCut);
// The inverse of ShortCutToText (modifier and key names without regard to case); scNone when the
// text is not a short-cut.
TShortCut TextToShortCut(const std::string& Text);

}  // namespace vcl

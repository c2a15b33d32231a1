#pragma once
// Qt keys and virtual-key codes (private).

#include <QKeyEvent>
#include <QString>

#include "vcl/Messages.h"

namespace vcl::detail {

// The virtual-key code of a Qt key event (0 when it has none).
WORD VirtualKeyOf(const QKeyEvent& Event);
// The Qt key of a virtual-key code (Qt::Key_unknown when there is none).
int QtKeyOf(WORD VirtKey);
// The text a key produces with the given shift state (letters, digits, space, Enter...), as the
// keyboard would type it; empty for keys without text or with Ctrl or Alt.
QString TextOf(WORD VirtKey, TShiftState Shift);
Qt::KeyboardModifiers ModifiersOf(TShiftState Shift);
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers);
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);
// Records the modifier keys of an event in the keyboard state (Shift, Ctrl, Alt and their sides).
void NoteModifiers(Qt::KeyboardModifiers Modifiers);

}  // namespace vcl::detail

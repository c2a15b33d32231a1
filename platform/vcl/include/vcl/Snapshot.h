#pragma once
// Pictures of windows as the screen shows them (what Alt+Print Screen copies): the frame with the
// caption bar and its buttons, the menu bar and client area, and every menu open on the screen
// (a drop-down of the menu bar with its sub-menus, or a pop-up menu) and every other open pop-up
// (a combo box's drop-down list, a hint window within its region) over it at its place. The
// picture grows to take in open pop-ups that reach beyond the window.

#include "vcl/Forms.h"
#include "vcl/Graphics.h"

namespace vcl {

// The height of a caption bar and the width of a sizeable frame in the pictures.
constexpr int kSnapshotCaptionHeight = 18;
constexpr int kSnapshotFrameWidth = 4;

// Paints the picture of Form into Bitmap (resized to fit). Returns where the form's own window
// (menu bar and client area) lies in the picture.
TRect SnapshotWindow(TCustomForm* Form, TBitmap& Bitmap);

}  // namespace vcl

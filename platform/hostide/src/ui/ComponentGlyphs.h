#pragma once
// The small pictures of the IDE: a component's icon, as its palette button and the form designer
// show it, and the speed bar's command pictures. Drawn on a background of clBtnFace.

#include <memory>
#include <string>

#include "vcl/Graphics.h"

namespace hostide {

constexpr int kGlyphSize = 24;

// The icon of a component class ("TMainMenu", "TButton", ...; "" is the palette's selection
// arrow); classes without a picture of their
// own show the start of their name in a framed box.
std::unique_ptr<vcl::TBitmap> ComponentGlyph(const std::string& className);

enum class TSpeedCommand {
  Open,
  Save,
  SaveAll,
  OpenProject,
  AddFile,
  RemoveFile,
  ToggleForm,
  Run,
  Pause,
  TraceInto,
  StepOver
};

std::unique_ptr<vcl::TBitmap> SpeedGlyph(TSpeedCommand command);

}  // namespace hostide

#pragma once
// The Delphi 4 layout of the IDE's editor settings: one key per element under
// "<base>\Editor\Highlight" with typed values, colours as indexes into the 16 standard colours, and
// the font under "<base>\Editor\Options". Highlights come out in the Delphi 3 string form, so
// everything built on ReadHighlight works unchanged.

#include <string>

#include "addin/settings/TRegIDE.h"

namespace qrv {

class TQRVD4RegIDE : public TRegIDE {
  RTL_DECLARE_CLASS(TQRVD4RegIDE)
 public:
  // Raises an error "Index is <n>" for a colour index outside 0 to 15.
  std::string ReadHighlight(const std::string& element) override;
  vcl::TColor GetReservedWordFont(vcl::TFont& font) override;
  std::string GetEditorFontName() override;
  int GetEditorFontSize() override;

  // The colour of one of the 16 standard colours.
  static vcl::TColor IndexToColor(int index);
};

}  // namespace qrv

#pragma once
// The host IDE's editor settings, read only: the colours and styles of comments, identifiers and
// reserved words, the editor font, and the IDE's word for a read-only editor. This class reads the
// Delphi 3 layout under the IDE's base registry key (as its tool services report it); the Delphi 4
// layout is TQRVD4RegIDE's.

#include <string>

#include "addin/settings/TReg.h"
#include "vcl/Graphics.h"

namespace qrv {

class TRegIDE : public TReg {
  RTL_DECLARE_CLASS(TRegIDE)
 public:
  // "Comment", "Identifier" or "Reserved_word" as a comma-separated string: foreground colour,
  // background colour, style letters ("B", "I", "U"), "0" when the foreground applies, "0" when
  // the background applies, and two fields not interpreted.
  virtual std::string ReadHighlight(const std::string& element);
  virtual std::string GetReadOnlyWord();
  // Each sets the font's style and colour from the element and returns its background colour.
  virtual vcl::TColor GetIdentifierFont(vcl::TFont& font);
  virtual vcl::TColor GetReservedWordFont(vcl::TFont& font);
  virtual vcl::TColor GetCommentFont(vcl::TFont& font);
  virtual std::string GetEditorFontName();
  virtual int GetEditorFontSize();
  // The identifier element's colours.
  virtual vcl::TColor GetEditorBackground();
  virtual vcl::TColor GetEditorForeground();
  // "TLibImp.exe" in the folder of the running IDE's program.
  virtual std::string GetTLibImpPath();

  // A highlight string taken apart.
  struct THighlight {
    vcl::TColor Foreground = vcl::clWindowText;
    vcl::TColor Background = vcl::clWindow;
    vcl::TFontStyles Style;
  };
  static THighlight ParseHighlight(const std::string& highlight);

 protected:
  void PrepareRegistry(TQRVRegistry& registry) override;
  // The IDE's base key ("Software\Borland\Delphi\3.0"); empty when there are no tool services.
  std::string GetIDEBaseKey();
  // A string value of a key below the IDE's base key; the default without an IDE.
  std::string ReadIDEString(const std::string& subKey, const std::string& name,
                            const std::string& defaultValue);
  int ReadIDEInteger(const std::string& subKey, const std::string& name, int defaultValue);
  vcl::TColor ApplyHighlight(const std::string& element, vcl::TFont& font);
};

}  // namespace qrv

#pragma once
// The host IDEs this stand-in can play: each has its own registry key, project file kinds, editor
// settings layout and version-control loader.

#include <string>
#include <string_view>
#include <vector>

namespace hostide {

enum class THighlightLayout {
  Delphi3,  // "<base>\Highlight" with comma-separated strings, "<base>\Editor" font values
  Delphi4,  // "<base>\Editor\Highlight\<element>" typed values, "<base>\Editor\Options" font values
};

enum class TProjectSyntax {
  Delphi,   // a program source with a uses clause: Main in 'Main.pas' {MainForm}
  Builder,  // USEFORM/USEUNIT lines
};

struct THostVariant {
  std::string Id;               // "D3", "D4", "B4"
  std::string Name;             // "Delphi 3"
  std::string IdeKey;           // "Delphi\3.0": the part after "Software\Borland\"
  std::string ProjectExt;       // ".dpr"
  std::string ProjectGroupExt;  // ".bpg"; empty when the host has no project groups
  std::string UnitExt;          // ".pas"
  std::string FormExt;          // ".dfm"
  TProjectSyntax ProjectSyntax;
  THighlightLayout HighlightLayout;

  std::string BaseRegistryKey() const { return "Software\\Borland\\" + IdeKey; }
  std::string VersionControlKey() const { return BaseRegistryKey() + "\\Version Control"; }
  // The loader library setup registers for this host: "QRVD3.dll".
  std::string LoaderName() const { return "QRV" + Id + ".dll"; }
  std::string Caption() const { return Name; }
};

const std::vector<THostVariant>& HostVariants();
// By id ("D4") or name ("Delphi 4"), without regard to case; nullptr when unknown.
const THostVariant* FindHostVariant(std::string_view idOrName);

}  // namespace hostide

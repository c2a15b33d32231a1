/*
 * Lists the supported host IDEs with their registry keys, file extensions and layouts, and finds
 * one by name.
 */
#include "hostide/HostVariant.h"

#include "rtl/Strings.h"

namespace hostide {

const std::vector<THostVariant>& HostVariants() {
  static const std::vector<THostVariant> variants{
      {"D3", "Delphi 3", "Delphi\\3.0", ".dpr", "", ".pas", ".dfm", TProjectSyntax::Delphi,
       THighlightLayout::Delphi3},
      {"D4", "Delphi 4", "Delphi\\4.0", ".dpr", ".bpg", ".pas", ".dfm", TProjectSyntax::Delphi,
       THighlightLayout::Delphi4},
      {"B4", "C++Builder 4", "C++Builder\\4.0", ".bpr", ".bpg", ".cpp", ".dfm",
       TProjectSyntax::Builder, THighlightLayout::Delphi4},
  };
  return variants;
}

// Takes the short id or the full name in any letter case, so "d4" and "Delphi 4" find the same
// entry; null if neither matches. The pointer stays good, as the list is static.
const THostVariant* FindHostVariant(std::string_view idOrName) {
  for (const auto& v : HostVariants())
    if (rtl::SameText(v.Id, idOrName) || rtl::SameText(v.Name, idOrName)) return &v;
  return nullptr;
}

}  // namespace hostide

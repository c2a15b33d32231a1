/*
 * Stores association lists as values named by extension, in the key the registry access points to.
 * The switch that disables associations lies in RegRoot itself, so its two methods move the access
 * there for one call.
 */
#include "addin/settings/TRegAssoc.h"

#include "addin/core/Globals.h"

namespace qrv {

RTL_DEFINE_CLASS(TRegAssoc, TReg)

void TRegAssoc::SetDisableAssoc(bool value) {
  TKeyPathScope root(Registry(), QRVGlobals()->RegRoot);
  Registry().WriteBool(QRVGlobals()->DisableAssocValueName, value);
}

bool TRegAssoc::GetDisableAssoc() {
  TKeyPathScope root(Registry(), QRVGlobals()->RegRoot);
  return Registry().ReadBool(QRVGlobals()->DisableAssocValueName, false);
}

// Removes the key with its values and sub-keys; the next read or write creates it again on
// opening.
void TRegAssoc::ClearAssociations() { Registry().DeleteKey(); }

void TRegAssoc::GetExtensions(rtl::TStrings& list) { Registry().GetValueNames(list); }

void TRegAssoc::ReadAssociations(const std::string& extension, rtl::TStrings& list) {
  ReadList(extension, list);
}

void TRegAssoc::WriteAssociations(const std::string& extension, const rtl::TStrings& list) {
  WriteList(extension, list);
}

}  // namespace qrv

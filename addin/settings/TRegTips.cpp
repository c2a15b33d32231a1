/*
 * Holds one switch for each start tip; both read as true when nothing is stored, so a tip counts
 * as on until false is written.
 */
#include "addin/settings/TRegTips.h"

namespace qrv {

RTL_DEFINE_CLASS(TRegTips, TReg)

bool TRegTips::GetShowUpdateTip() { return Registry().ReadBool("ShowUpdateTip", true); }
void TRegTips::SetShowUpdateTip(bool value) { Registry().WriteBool("ShowUpdateTip", value); }

bool TRegTips::GetShowNewSiteTip() { return Registry().ReadBool("ShowNewSiteTip", true); }
void TRegTips::SetShowNewSiteTip(bool value) { Registry().WriteBool("ShowNewSiteTip", value); }

}  // namespace qrv

/*
 * Points the registry at the add-in's root key itself; a missing install path reads as empty.
 */
#include "addin/settings/TRegQRV.h"

#include "addin/core/Globals.h"

namespace qrv {

RTL_DEFINE_CLASS(TRegQRV, TReg)

void TRegQRV::PrepareRegistry(TQRVRegistry& registry) {
  registry.SetKeyPath(QRVGlobals()->RegRoot);
}

std::string TRegQRV::GetInstallPath() { return Registry().ReadString("PATH", {}); }

}  // namespace qrv

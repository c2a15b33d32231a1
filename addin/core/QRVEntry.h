#pragma once
// The add-in library's one export, called once by the IDE's version-control loader with the IDE's
// tool services. It returns the version-control client (with one reference, for the IDE), or
// nullptr when the add-in could not start; the IDE then runs without it. Nothing it raises
// reaches the IDE: failures go to the error report.

#include "ota/VcsIntf.h"

extern "C" QRV_EXPORT ota::TIVCSClient* QRVENTRY(ota::TIToolServices* toolServices);

namespace qrv {

class TFrmSplash;

// Shows the splash window below the IDE's own splash form, which owns it from then on, and gives
// it; without such a form the splash is closed and freed unseen, and the result is nullptr.
TFrmSplash* ShowSplash();

}  // namespace qrv

/*
 * Decides by name whether a file may be checked in, using masks read from the settings once, at
 * construction; later changes to the settings need a new object.
 */
#include "addin/sourcesafe/TQRVDontCheckIn.h"

#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "rtl/Masks.h"
#include "rtl/StringList.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVDontCheckIn, rtl::TObject)

TQRVDontCheckIn::TQRVDontCheckIn() {
  rtl::TStringList list;
  QRVRegFactory()->CreateRegOptions()->ReadDontCheckIn(list);
  for (int i = 0; i < list.Count(); ++i) masks_.push_back(list.Get(i));
}

// One matching mask is enough to refuse: with "*.dcu" listed, "Main.dcu" gives false. An empty
// list allows every name.
bool TQRVDontCheckIn::IsAllowed(const std::string& name) const {
  for (const std::string& mask : masks_)
    if (rtl::MatchesMask(name, mask)) return false;
  return true;
}

}  // namespace qrv

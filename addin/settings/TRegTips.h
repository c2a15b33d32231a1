#pragma once
// The one-time tips shown at start (key Tips).

#include "addin/settings/TReg.h"

namespace qrv {

class TRegTips : public TReg {
  RTL_DECLARE_CLASS(TRegTips)
 public:
  virtual bool GetShowUpdateTip();
  virtual void SetShowUpdateTip(bool value);
  virtual bool GetShowNewSiteTip();
  virtual void SetShowNewSiteTip(bool value);
};

}  // namespace qrv

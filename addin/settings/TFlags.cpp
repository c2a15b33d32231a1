/*
 * Combines the flag slots with OR, so ReplaceFlag 128 and TimeFlag 8 give 136.
 */
#include "addin/settings/TFlags.h"

namespace qrv {

RTL_DEFINE_CLASS(TFlags, rtl::TObject)

int TFlags::GetValue() const {
  return ReadOnlyFlag | UnchangedFlag | CompareFlag | ReplaceFlag | TimeFlag | CheckOutFlag |
         KeepFlag;
}

}  // namespace qrv

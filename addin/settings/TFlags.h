#pragma once
// The SourceSafe flag words of one operation: seven slots whose bitwise OR is handed unchanged to
// the SourceSafe calls, and the tri-state that decides the test for pinned files.

#include "rtl/ClassInfo.h"

namespace qrv {

// Who decides whether files are tested for pins before a check-out.
enum TCheckPinned {
  cpBySetting = 0,  // the "CheckPinned" setting
  cpCheck = 1,
  cpDontCheck = 2,
};

class TFlags : public rtl::TObject {
  RTL_DECLARE_CLASS(TFlags)
 public:
  int ReadOnlyFlag = 0;   // 1 writeable / 2 read-only local copy
  int UnchangedFlag = 0;  // check-in of unchanged files
  int CompareFlag = 0;    // how files are compared
  int ReplaceFlag = 0;    // writeable local copies: 64 ask / 128 replace / 192 skip
  int TimeFlag = 0;       // local file time: 4 current / 8 modification / 12 check-in
  int CheckOutFlag = 0;   // exclusive or multiple check-outs
  int KeepFlag = 0;       // keep checked out after check-in or add
  TCheckPinned CheckPinned = cpBySetting;  // not part of the value

  // The bitwise OR of the seven slots.
  int GetValue() const;
};

}  // namespace qrv

#pragma once
// The masks of files that are never checked in or added ("DontCheckIn", one mask a line), read once
// when the object is made. A mask matches the whole name with the class library's file mask rules;
// "*" also runs over path separators, so "*.res" keeps out a bare name and a full path alike, while
// a mask without wildcards only matches the string exactly (the check-in passes an item's bare
// name, the add a file's full path). Made by the main factory's CreateDontCheckIn.

#include <string>
#include <vector>

#include "rtl/ClassInfo.h"

namespace qrv {

class TQRVDontCheckIn : public rtl::TObject {
  RTL_DECLARE_CLASS(TQRVDontCheckIn)
 public:
  TQRVDontCheckIn();

  // False as soon as the name matches a mask, tried in order; a malformed mask raises
  // rtl::EMaskException naming it.
  virtual bool IsAllowed(const std::string& name) const;
  const std::vector<std::string>& Masks() const { return masks_; }

 private:
  std::vector<std::string> masks_;
};

}  // namespace qrv

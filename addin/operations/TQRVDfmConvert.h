#pragma once
// A form file to its text form.

#include "addin/operations/TQRVConvert.h"

namespace qrv {

class TQRVDfmConvert : public TQRVFileConverter {
  RTL_DECLARE_CLASS(TQRVDfmConvert)
 public:
  using TQRVFileConverter::TQRVFileConverter;
  // Writes the text of the binary form resource in the source to the target, replacing it. A form
  // file that is text already is written unchanged. Raises EQRVException when the source cannot
  // be read or is no form, or the target cannot be written.
  void Convert(const std::string& target) override;
};

}  // namespace qrv

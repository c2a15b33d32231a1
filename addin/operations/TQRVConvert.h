#pragma once
// Converters turn a binary file that the IDE keeps (a form file, a type library) into text, so that
// it can be shown and compared line by line. The converter factory (TQRVConvertFactory) makes
// them; the caller owns each converter it gets.

#include <string>

#include "rtl/ClassInfo.h"

namespace qrv {

class TQRVConvert : public rtl::TObject {
  RTL_DECLARE_CLASS(TQRVConvert)
 public:
  // Whether the converted file is still binary (none of these converters leaves it so).
  virtual bool IsBinary() = 0;
  // Writes the converted text of the source to the target path. Raises EQRVException.
  virtual void Convert(const std::string& target) = 0;
};

// A converter of one source file, named at construction.
class TQRVFileConverter : public TQRVConvert {
  RTL_DECLARE_CLASS(TQRVFileConverter)
 public:
  explicit TQRVFileConverter(std::string source) : source_(std::move(source)) {}
  bool IsBinary() override { return false; }
  const std::string& Source() const { return source_; }

 private:
  std::string source_;
};

}  // namespace qrv

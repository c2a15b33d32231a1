/*
 * Chooses a converter by file extension and leaves the type library case to a virtual method, so
 * that a host variant changes only that one. The C++Builder 4 variant overrides nothing and takes
 * over Delphi 4's choice.
 */
#include "addin/operations/TQRVConvertFactory.h"

#include "addin/core/EQRVException.h"
#include "addin/operations/TQRVD4TlbConvert.h"
#include "addin/operations/TQRVDfmConvert.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVConvertFactory, TSingleton)
RTL_DEFINE_CLASS(TQRVD4ConvertFactory, TQRVConvertFactory)
RTL_DEFINE_CLASS(TQRVB4ConvertFactory, TQRVD4ConvertFactory)

TQRVConvertFactory* QRVConvertFactory() { return TQRVConvertFactory::_Instance(); }

std::unique_ptr<TQRVTlbConvert> TQRVConvertFactory::CreateTlbConverter(const std::string& source) {
  return std::make_unique<TQRVTlbConvert>(source);
}

std::unique_ptr<TQRVConvert> TQRVConvertFactory::CreateConverter(const std::string& source) {
  // Upper case makes "Main.dfm" and "MAIN.DFM" choose alike; a name without an extension ends in
  // the exception below.
  const std::string extension = rtl::UpperCase(rtl::ExtractFileExt(source));
  if (extension == ".DFM") return std::make_unique<TQRVDfmConvert>(source);
  // A virtual call, so the registered variant decides which type library converter is made.
  if (extension == ".TLB") return CreateTlbConverter(source);
  std::string message = "No converter exists for ";
  message += source;
  throw EQRVException(message);
}

std::unique_ptr<TQRVTlbConvert> TQRVD4ConvertFactory::CreateTlbConverter(
    const std::string& source) {
  return std::make_unique<TQRVD4TlbConvert>(source);
}

}  // namespace qrv

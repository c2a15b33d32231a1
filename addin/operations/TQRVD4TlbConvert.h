#pragma once
// A type library to its interface definition text, on the Delphi 4 and C++Builder 4 hosts.

#include "addin/operations/TQRVTlbConvert.h"

namespace qrv {

class TQRVD4TlbConvert : public TQRVTlbConvert {
  RTL_DECLARE_CLASS(TQRVD4TlbConvert)
 public:
  using TQRVTlbConvert::TQRVTlbConvert;
  // The importer writes only the interface definition, named after the target with the extension
  // ".idl", into the target's folder; that file becomes the target.
  void Convert(const std::string& target) override;
};

}  // namespace qrv

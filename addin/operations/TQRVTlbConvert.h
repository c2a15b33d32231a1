#pragma once
// A type library to its Pascal import unit, made by the IDE's type-library importer TLibImp.exe
// (beside the IDE's program).

#include <string>
#include <vector>

#include "addin/operations/TQRVConvert.h"

namespace qrv {

class TQRVTlbConvert : public TQRVFileConverter {
  RTL_DECLARE_CLASS(TQRVTlbConvert)
 public:
  using TQRVFileConverter::TQRVFileConverter;
  // The importer writes <base>_TLB.pas (and <base>_TLB.dcr) into the work folder <target's
  // folder>\QRVTLB; the unit becomes the target, the rest and the folder go. When the importer
  // made nothing, the target does not exist afterwards.
  void Convert(const std::string& target) override;

 protected:
  // Starts the importer hidden with the arguments (each quoted where it needs it) and waits for it
  // to end, at most the profile's ProcessTimeout; an importer still running then is left running.
  // Raises EQRVException "Can not run 'TLibImp.exe' - <system message>".
  static void RunImporter(const std::vector<std::string>& arguments);
};

}  // namespace qrv

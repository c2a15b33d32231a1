/*
 * Runs the type library importer for interface definition text only and renames its output to the
 * target.
 */
#include "addin/operations/TQRVD4TlbConvert.h"

#include "rtl/Paths.h"
#include "win/Files.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TQRVD4TlbConvert, TQRVTlbConvert)

void TQRVD4TlbConvert::Convert(const std::string& target) {
  const std::string idl = rtl::ChangeFileExt(target, ".idl");
  // Clears the way for the move below. A target already ending in ".idl" is the importer's own
  // output, so it needs neither step.
  if (!rtl::SameFileName(idl, target)) win::DeleteFile(target);
  // No C++ header, the interface definition, no Pascal unit.
  RunImporter({"-C-", "-I+", "-P-", "-D" + rtl::ExtractFileDir(target),
               "-F" + rtl::ExtractFileName(target), Source()});
  if (!rtl::SameFileName(idl, target)) win::MoveFile(idl, target);
}

}  // namespace qrv

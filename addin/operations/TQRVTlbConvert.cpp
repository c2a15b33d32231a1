/*
 * Turns a type library into a Pascal unit by running the importer in a temporary folder beside the
 * target, then moving the result into place. The importer's exit code is not read, so the target's
 * existence is the only sign of success.
 */
#include "addin/operations/TQRVTlbConvert.h"

#include <memory>

#include "addin/core/EQRVException.h"
#include "addin/core/Globals.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegIDE.h"
#include "rtl/Paths.h"
#include "win/Files.h"
#include "win/Process.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TQRVTlbConvert, TQRVFileConverter)

void TQRVTlbConvert::RunImporter(const std::vector<std::string>& arguments) {
  std::string commandLine = win::QuoteArgument(QRVRegFactory()->CreateRegIDE()->GetTLibImpPath());
  for (const std::string& argument : arguments) {
    commandLine += ' ';
    commandLine += win::QuoteArgument(argument);
  }
  win::TStartupInfo startup;
  startup.showWindow = win::SW_HIDE;
  const std::unique_ptr<win::TProcess> process = win::TProcess::Create(commandLine, startup);
  if (!process) {
    std::string message = "Can not run 'TLibImp.exe' - ";
    message += win::SysErrorMessage(win::GetLastError());
    throw EQRVException(message);
  }
  // Releasing the process object closes the handles; an importer that outlasts the wait goes on.
  process->Wait(static_cast<win::DWORD>(QRVGlobals()->ProcessTimeout));
}

void TQRVTlbConvert::Convert(const std::string& target) {
  const std::string workFolder = rtl::ExtractFilePath(target) + "QRVTLB";
  win::ForceDirectories(workFolder);
  // A target from an earlier run must not pass for this one's result.
  win::DeleteFile(target);
  RunImporter({"-D" + workFolder, Source()});
  // For a source Foo.tlb and the target C:\Out\Foo.pas this is C:\Out\QRVTLB\Foo_TLB.pas.
  const std::string unit =
      workFolder + "\\" + rtl::ChangeFileExt(rtl::ExtractFileName(Source()), "") + "_TLB.pas";
  win::MoveFile(unit, target);
  win::DeleteFile(rtl::ChangeFileExt(unit, ".dcr"));
  // Windows removes only an empty folder, so the unit and the .dcr file have to leave first.
  win::RemoveDir(workFolder);
}

}  // namespace qrv

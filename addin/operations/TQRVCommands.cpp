/*
 * Carries out the general menu commands by handing each to a form, the shell or a separate
 * program. The update check and the SourceSafe explorer both build a program path from the stored
 * settings and go through RunProgram, which turns a failed start into an EQRVException. The web
 * site reports its failure in a message box instead, so its caller sees no exception.
 */
#include "addin/operations/TQRVCommands.h"
#include "addin/sourcesafe/TFrmOptions.h"

#include "addin/core/EQRVException.h"
#include "addin/core/Globals.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "addin/settings/TRegQRV.h"
#include "addin/settings/TRegVSS.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TFrmAbout.h"
#include "rtl/DateTime.h"
#include "rtl/Paths.h"
#include "vcl/Forms.h"
#include "vcl/Windows.h"
#include "win/Process.h"
#include "win/Shell.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVCommands, rtl::TObject)

void RaiseNotBuiltYet(const std::string& what) {
  // The article is added here, so the caller passes the bare name: "options dialog" gives "The
  // options dialog is not part of ...".
  std::string message = "The ";
  message += what;
  message += " is not part of this version of ";
  message += QRVGlobals()->ProductName;
  message += " yet.";
  throw EQRVException(message);
}

void RunProgram(const std::string& program, const std::string& arguments) {
  std::string commandLine = program;
  commandLine += ' ';
  commandLine += arguments;
  std::unique_ptr<win::TProcess> process = win::TProcess::Create(commandLine);
  if (!process) {
    // Read first, because the calls that build the message could overwrite the thread's last
    // error.
    const win::DWORD code = win::GetLastError();
    std::string message = "Can not run '";
    message += program;
    message += "' - ";
    message += win::SysErrorMessage(code);
    throw EQRVException(message);
  }
  // The result is not looked at: a program still busy when the timeout ends counts as started.
  process->WaitForInputIdle(static_cast<win::DWORD>(QRVGlobals()->InputIdleTimeout));
  // Releasing the process object closes our handles and leaves the program running.
}

void OpenWebSite() {
  int result;
  {
    TWaitCursor wait;
    result = win::ShellExecute("open", QRVGlobals()->WebSite);
  }
  // ShellExecute reports success with a value above 32, so 32 itself is still a failure. The
  // message waits until the block has ended and the wait cursor is gone.
  if (result <= 32) ShowError("Can not start web browser!");
}

// The dialog sends the settings-changed broadcast when it has closed, whatever its answer.
void TQRVCommands::ShowOptions() { TFrmOptions::Execute(); }

// A help viewer that cannot be started is said, not ignored.
void TQRVCommands::ShowHelp() {
  win::TShellExecuteInfo info;
  info.file = "WinHlp32";
  info.parameters = "Quorx.hlp";
  if (win::ShellExecuteEx(info)) return;
  std::string message = "Can not run 'WinHlp32' - ";
  message += win::SysErrorMessage(win::GetLastError());
  throw EQRVException(message);
}

void TQRVCommands::ShowAbout() { QRVFormFactory()->CreateFrmAbout()->ShowModal(); }

void TQRVCommands::CheckUpdates(bool quiet) {
  TWaitCursor wait;
  // The quotes keep an installation path with spaces together as one program name; the arguments
  // follow outside them, for example KEY 1234 Quiet.
  std::string program = "\"";
  program += rtl::IncludeTrailingPathDelimiter(QRVRegFactory()->CreateRegQRV()->GetInstallPath());
  program += "QRVUpd.exe\"";
  std::string arguments = QRVGlobals()->IDEKey;
  arguments += ' ';
  arguments += std::to_string(win::GetCurrentProcessId());
  if (quiet) arguments += " Quiet";
  RunProgram(program, arguments);
  // Reached only when the program started: RunProgram raises otherwise, and the old date stays.
  if (quiet) QRVRegFactory()->CreateRegOptions()->SetLastCheck(rtl::Now());
}

void TQRVCommands::RunSourceSafeExplorer() {
  TWaitCursor wait;
  const std::string& caption = QRVGlobals()->ExplorerCaption;
  vcl::HWND found = nullptr;
  vcl::EnumWindows([&](vcl::HWND window) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test on
    // the first 30 characters of the title. Returning true goes on to the next window; the first
    // match stops the search.
    if (vcl::GetWindowText(window).substr(0, 30).rfind(caption, 0) != 0) return true;
    found = window;
    return false;
  });
  if (found) {
    vcl::ShowWindow(found, vcl::SW_RESTORE);
    vcl::BringWindowToTop(found);
    return;
  }
  std::string program =
      rtl::IncludeTrailingPathDelimiter(QRVRegFactory()->CreateRegVSS()->GetSourceSafeFolder());
  program += QRVGlobals()->ExplorerExe;
  RunProgram(program, "");
}

}  // namespace qrv

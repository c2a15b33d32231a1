/*
 * Runs a program to its end and turns its exit code into an exception or a plain return, and finds
 * the SourceSafe version by trying its automation object. The two functions share no state.
 */
#include "addin/sourcesafe/QRVCommandRunner.h"

#include <memory>

#include "addin/core/EQRVException.h"
#include "addin/core/Globals.h"
#include "ssapi/Activation.h"
#include "win/Files.h"
#include "win/Process.h"

namespace qrv {

namespace {

// Not an exit code: it marks in the exception that no process was ever started.
constexpr int kStartFailed = -1;
constexpr int kWrongPassword = 50;
constexpr int kFatalError = 100;

}  // namespace

void RunCommandLine(const std::string& program, const std::string& arguments) {
  win::TStartupInfo startup;
  startup.currentDirectory = win::GetCurrentDir();
  startup.showWindow = win::SW_HIDE;
  startup.highPriority = true;
  // The process object releases its handles however this ends.
  std::unique_ptr<win::TProcess> process =
      win::TProcess::Create("\"" + program + "\" " + arguments, startup);
  if (!process)
    throw EVCSCmdLineException(
        "Can not run '" + program + "' - " + win::SysErrorMessage(win::GetLastError()),
        kStartFailed);
  const auto timeout = static_cast<win::DWORD>(QRVGlobals()->ProcessTimeout);
  // A program that does not end is reported like one that ended with 50.
  if (process->Wait(timeout) == win::WAIT_TIMEOUT) process->Terminate(kWrongPassword);
  // By now the process has ended or been terminated, so the timeout needs no branch of its own.
  switch (static_cast<int>(process->ExitCode())) {
    case kWrongPassword:
      throw EVCSCmdLineException("Error while running '" + program + "' - (wrong password?)",
                                 kWrongPassword);
    case kFatalError:
      throw EVCSCmdLineException("Fatal error occoured while running '" + program, kFatalError);
    default:
      break;
  }
}

int GetSourceSafeVersion() {
  ssapi::ComPtr<ssapi::IVSSDatabase> database;
  try {
    // Creation can fail by raising or by giving nothing; both count as not installed.
    database = ssapi::CreateVSSDatabase();
  } catch (const rtl::Exception&) {
    return 0;
  }
  if (!database) return 0;
  // The query gives an empty pointer when the object lacks the newer interface, which means 5.
  return database.As<ssapi::IVSSDatabase2>() ? 6 : 5;
}

}  // namespace qrv

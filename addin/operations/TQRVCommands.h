#pragma once
// The general commands behind the menu: options, help, About, the update check and SourceSafe's
// own explorer, plus the product web site and the start of a helper program. A command set is
// made by the command sets factory and belongs to its creator.

#include <string>

#include "rtl/ClassInfo.h"

namespace qrv {

class TQRVCommands : public rtl::TObject {
  RTL_DECLARE_CLASS(TQRVCommands)
 public:
  TQRVCommands() = default;
  // The options dialog, modally; afterwards the application window gets the settings-changed
  // broadcast so that open windows read their settings again.
  virtual void ShowOptions();
  // The shell opens "WinHlp32" with "Quorx.hlp".
  virtual void ShowHelp();
  // The About box, modally.
  virtual void ShowAbout();
  // Starts "QRVUpd.exe" of the installation folder with the IDE key, this process's id and, when
  // quiet, "Quiet"; a quiet check records its date as "LastCheck".
  virtual void CheckUpdates(bool quiet);
  // Brings a running SourceSafe explorer (a top-level window titled "Visual SourceSafe Explorer"
  // ...) to the front, else starts SSEXP.EXE of the SourceSafe folder.
  virtual void RunSourceSafeExplorer();
};

// The shell opens the product web site; "Can not start web browser!" when it cannot.
void OpenWebSite();

// Starts `program arguments` (the caller quotes the program when it needs it) and waits until the
// program is idle, at most the profile's InputIdleTimeout. Raises EQRVException "Can not run '" +
// program + "' - " + the system's message when it cannot be started.
void RunProgram(const std::string& program, const std::string& arguments);

// A command whose window or operation this build does not have yet: EQRVException naming it
// ("The options dialog (TFrmOptions) is not part of this version of Quorvane yet.").
[[noreturn]] void RaiseNotBuiltYet(const std::string& what);

}  // namespace qrv

/*
 * Turns exceptions caught in the add-in into log entries and, for the add-in's own errors, a
 * dialog naming the place of the fault. Exceptions arrive through the application's OnException or
 * through ReportException, and both lead to HandleException, which picks a brief entry passed on
 * to the previous handler or a detailed one. A detailed entry goes through WriteEntry: log the
 * head, search the map file while messages are pumped, log the details, then show the report
 * modally. Initialize must run first, since it fills the names, dialog and options that reporting
 * uses; Finalize puts the previous event back.
 */
#include "addin/forms/TQRVExceptionHandler.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "addin/core/EQRVException.h"
#include "addin/forms/TFrmScanDebug.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "addin/settings/TRegQRV.h"
#include "rtl/DateTime.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"
#include "vcl/Controls.h"
#include "win/Files.h"
#include "win/Module.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVExceptionHandler, TSingleton)

TQRVExceptionHandler* QRVExceptionHandler() { return TQRVExceptionHandler::_Instance(); }

namespace {

// Map addresses are image offsets less this (the code segment's start in the map).
constexpr std::int64_t kCodeOffset = 0x1000;

// A byte of this module: the address by which the handler finds its own library.
const char kInThisModule = 0;

// The handler that reports now; set once Initialize has finished, cleared when Finalize starts.
TQRVExceptionHandler* current = nullptr;
// Set while the handler goes: a report then must not make a new handler.
bool finalizing = false;

std::string FileNamePart(const std::string& path) {
  const auto slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Pads to at least eight digits: 0x4A30 gives "00004A30". A larger value is not cut; the longest,
// 16 digits and the terminator, still fits in the 24 bytes.
std::string Hex8(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(value));
  return text;
}

// The folder without its trailing backslashes ("C:\" gives "C:").
std::string WithoutTrailingBackslash(std::string folder) {
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

// Expects a bare file name: in a full path, a dot in a folder name would count as the extension
// when the file itself has none. A name without a dot just gets the extension appended.
std::string ChangeExtension(const std::string& fileName, const std::string& extension) {
  const auto dot = fileName.find_last_of('.');
  return (dot == std::string::npos ? fileName : fileName.substr(0, dot)) + extension;
}

// Restores the cursor and hides the progress dialog on every way out of the search.
class TSearchScope {
 public:
  explicit TSearchScope(TFrmScanDebug& Dialog) : dialog_(Dialog) {
    vcl::Screen()->SetCursor(vcl::crAppStart);
  }
  ~TSearchScope() {
    vcl::Screen()->SetCursor(vcl::crDefault);
    dialog_.Hide();
  }
  TSearchScope(const TSearchScope&) = delete;
  TSearchScope& operator=(const TSearchScope&) = delete;

 private:
  // Held by reference, so the dialog must outlive the scope.
  TFrmScanDebug& dialog_;
};

}  // namespace

TQRVExceptionHandler::TQRVExceptionHandler() = default;
TQRVExceptionHandler::~TQRVExceptionHandler() = default;

TQRVExceptionHandler* TQRVExceptionHandler::Current() { return current; }

void TQRVExceptionHandler::Initialize() {
  // ModuleBase is what WriteEntry later subtracts from a fault address, so it must be that of the
  // library holding this code, not the host program's.
  if (std::optional<win::TModuleInfo> self = win::ModuleFromAddress(&kInThisModule)) {
    ModuleName = FileNamePart(self->fileName);
    ModuleBase = self->base;
  }

  vcl::TApplication* app = vcl::Application();
  // Saved before the event is replaced, because CallPrevious forwards to it and Finalize restores
  // it. The new event captures this, so it must not stay installed after the handler has gone.
  PreviousOnException = app->OnException;
  app->OnException = [this](rtl::TObject* Sender, rtl::Exception& E) {
    HandleException(Sender, E);
  };
  Installed = true;

  ErrorDialog = QRVFormFactory()->CreateFrmScanDebug();
  ErrorDialog->OnCancel = [this](rtl::TObject*) { Cancel(); };

  std::string folder = WithoutTrailingBackslash(QRVRegFactory()->CreateRegQRV()->GetInstallPath());
  Options = QRVRegFactory()->CreateRegOptions();
  if (!folder.empty()) win::ForceDirectories(folder);
  // Covers both an empty install path and a folder that could not be made. "C:" has no backslash,
  // like the trimmed folder, because the names below add their own.
  if (!win::DirectoryExists(folder)) folder = "C:";

  LogFileName = folder + "\\QRVDebug.txt";
  // The size is checked here and not on each write, so the log may grow past MaxLogSize during a
  // session. A log of exactly 20480 bytes is kept; one byte more and it starts afresh.
  if (win::FileSize(LogFileName) > MaxLogSize) win::DeleteFile(LogFileName);

  MapFileName = folder + "\\" + ChangeExtension(ModuleName, ".map");
  MapFile = win::TReadOnlyFile::Open(MapFileName);  // no map file: no address details
  current = this;
}

void TQRVExceptionHandler::Finalize() {
  // Cleared before anything is freed: destroying the dialog saves its placement, and a failure
  // there calls ReportException, which must find neither this half-freed handler nor permission to
  // make another. It then uses the application's plain display.
  if (current == this) current = nullptr;
  finalizing = true;
  MapIndex.reset();
  MapFile.reset();
  Options.reset();
  ReportLines.clear();
  try {
    ErrorDialog.reset();
  } catch (...) {
  }
  // Without the check, a Finalize with nothing installed would overwrite the application's event
  // with an empty one.
  if (Installed) vcl::Application()->OnException = PreviousOnException;
  Installed = false;
  finalizing = false;
}

bool TQRVExceptionHandler::IsEnabled() { return Options->GetEnableTrapper(); }

void TQRVExceptionHandler::Cancel() { Cancelled = true; }

void TQRVExceptionHandler::CallPrevious(rtl::TObject* Sender, rtl::Exception& E) {
  if (PreviousOnException)
    PreviousOnException(Sender, E);
  else
    vcl::Application()->ShowException(E);
}

void TQRVExceptionHandler::HandleException(rtl::TObject* Sender, rtl::Exception& E) {
  try {
    if (!IsEnabled()) {
      CallPrevious(Sender, E);
      return;
    }
    // Starts as our own name, so a fault address that belongs to no module counts as the add-in's
    // error.
    std::string faultModule = ModuleName;
    if (std::optional<win::TModuleInfo> module = win::ModuleFromAddress(E.ExceptAddr()))
      faultModule = FileNamePart(module->fileName);

    const bool ours =
        rtl::SameText(faultModule, ModuleName) ||
        rtl::LowerCase(E.Message()).find(rtl::LowerCase(ModuleName)) != std::string::npos;
    // A report in progress processes messages while it searches: an error raised meanwhile is
    // logged and passed on, so that the dialog is never asked for twice at once.
    if (E.ClassName() == "EQRVException" || !ours || Reporting) {
      WriteEntry(Sender, E, false);
      CallPrevious(Sender, E);
      return;
    }
    Reporting = true;
    // Clears the flag even when WriteEntry throws; if it stayed set, every later error would take
    // the brief path and the dialog would not appear again.
    struct TReset {
      bool& flag;
      ~TReset() { flag = false; }
    } reset{Reporting};
    WriteEntry(Sender, E, true);
  } catch (...) {
    try {
      AppendLog("Exception in Quorvane exception handler!");
    } catch (...) {
    }
    try {
      // Rethrown to recover its type: a runtime library exception can be shown, while one of
      // another type is dropped here so that nothing leaves this method.
      std::rethrow_exception(std::current_exception());
    } catch (rtl::Exception& failure) {
      try {
        vcl::Application()->ShowException(failure);
      } catch (...) {
      }
    } catch (...) {
    }
  }
}

void TQRVExceptionHandler::WriteEntry(rtl::TObject* Sender, rtl::Exception& E, bool Detailed) {
  ReportLines.clear();
  const auto fault = reinterpret_cast<std::uintptr_t>(E.ExceptAddr());
  std::string location, label, address;
  std::optional<std::uint32_t> mapAddress;
  if (Detailed) {
    location = "Unit: " + (Sender ? Sender->ClassType().UnitName() : std::string());
    label = "QRVAdress";
    // The arithmetic is signed so that a fault below the code start shows up as negative. With
    // base 0x400000 and fault 0x405A30 the offset is 0x5A30 - 0x1000 = 0x4A30, logged as
    // "00004A30". A negative offset prints as 16 digits and is not looked up.
    const std::int64_t offset =
        static_cast<std::int64_t>(fault) -
        static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(ModuleBase)) - kCodeOffset;
    address = Hex8(static_cast<std::uint64_t>(offset));
    // Only an address inside the map's range has a place in it.
    if (offset >= 0 && offset <= 0xFFFFFFFF) mapAddress = static_cast<std::uint32_t>(offset);
  } else {
    std::optional<win::TModuleInfo> module = win::ModuleFromAddress(E.ExceptAddr());
    location = module ? FileNamePart(module->fileName) : ModuleName;
    label = "Adress";
    address = Hex8(fault);
  }
  auto* component = dynamic_cast<vcl::TComponent*>(Sender);
  const std::string head = rtl::Format(
      "%s ==> %s\r\n   ==> Sender Class: %s   Sender Name: %s   Exception: %s\r\n   ==> %s %s:%s",
      {rtl::FormatDateTime("ddddd tt", rtl::Now()), E.Message(),
       Sender ? Sender->ClassName() : std::string(), component ? component->Name() : std::string(),
       E.ClassName(), location, label, address});
  // Splits the head at each line break for the dialog's details. A message with line breaks of its
  // own simply yields more lines.
  std::size_t start = 0;
  for (std::size_t end; (end = head.find("\r\n", start)) != std::string::npos; start = end + 2)
    ReportLines.push_back(head.substr(start, end - start));
  ReportLines.push_back(head.substr(start));
  // Written before the search, so the error is on disk even if the look-up fails.
  AppendLog(head);

  TQRVMapFile::TLocation found;
  if (Detailed) {
    // Reset for each report, or a Cancel from an earlier one would stop this search at its first
    // check.
    Cancelled = false;
    ErrorDialog->ShowProgress(E.Message());
    // The scope ends with this block, so the progress state is hidden before ShowReport opens the
    // same dialog modally.
    TSearchScope scope(*ErrorDialog);
    if (mapAddress) found = LookupMapFile(*mapAddress);
  }
  // With no look-up, or one without a result, both fields stay empty and the line is still
  // written, which keeps entries uniform.
  const std::string details = rtl::Format("   ==> Address Details: (%s) Function: %s",
                                          {found.UnitAndLine, found.FunctionName});
  ReportLines.push_back(details);
  AppendLog(details);
  AppendLog(std::string(42, '-'));

  if (Detailed) {
    std::string text;
    for (const std::string& line : ReportLines) text.append(line).append("\r\n");
    ErrorDialog->ShowReport(text);
  }
}

TQRVMapFile::TLocation TQRVExceptionHandler::LookupMapFile(std::uint32_t Address) {
  if (!MapFile) return {};
  // Built once, on the first look-up. A failed read leaves it empty, so the next report tries
  // again.
  if (!MapIndex) {
    std::optional<std::string> text = MapFile->ReadAll();
    if (!text) return {};
    MapIndex = std::make_unique<TQRVMapFile>(std::move(*text));
  }
  // Pumping messages lets the click on Cancel arrive during the search; returning false then ends
  // it. It also lets other code run and raise errors, which is why HandleException checks
  // Reporting.
  return MapIndex->Lookup(Address, [this] {
    vcl::Application()->ProcessMessages();
    return !Cancelled;
  });
}

// Throws when the log can't be written; HandleException catches that and abandons the rest of the
// report.
void TQRVExceptionHandler::AppendLog(const std::string& Line) {
  if (!win::AppendFileText(LogFileName, Line + "\r\n"))
    throw rtl::EInOutError("Cannot create file " + LogFileName);
}

void ReportException(rtl::TObject* Sender, rtl::Exception& E) {
  TQRVExceptionHandler* handler = TQRVExceptionHandler::Current();
  if (!handler && !finalizing) {
    try {
      handler = QRVExceptionHandler();
    } catch (...) {
      handler = nullptr;  // the handler cannot start (its settings, its dialog): shown plainly
    }
  }
  if (handler) {
    handler->HandleException(Sender, E);
    return;
  }
  try {
    vcl::Application()->ShowException(E);
  } catch (...) {
  }
}

// Rethrows the current exception to sort it by type, since the handler accepts just
// rtl::Exception. Outside a catch block there is nothing to report and it returns.
void ReportCurrentException(rtl::TObject* Sender) {
  std::exception_ptr exception = std::current_exception();
  if (!exception) return;
  try {
    std::rethrow_exception(exception);
  } catch (rtl::Exception& e) {
    ReportException(Sender, e);
  } catch (std::exception& e) {
    rtl::Exception wrapped(e.what());
    ReportException(Sender, wrapped);
  } catch (...) {
    rtl::Exception wrapped("Unknown exception");
    ReportException(Sender, wrapped);
  }
}

}  // namespace qrv

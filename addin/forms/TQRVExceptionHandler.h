#pragma once
// The add-in's error report. The handler takes over the class library application's exception
// event while it exists, and every entry from the IDE into the add-in hands what it catches to
// ReportException / ReportCurrentException, so that no exception travels back into the IDE.
//
// Each error is logged to "QRVDebug.txt" in the add-in's folder. Errors that are the add-in's own
// (raised in its library, or naming the library in their message) are shown in the add-in's
// dialog with the unit, line and function of the fault, looked up in the library's map file;
// all others, and the expected failures (exactly EQRVException), go on to the exception event
// that was installed before (normally the IDE's).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addin/core/Singleton.h"
#include "addin/core/TQRVMapFile.h"
#include "addin/forms/TQRVForm.h"
#include "rtl/Exception.h"
#include "vcl/Forms.h"

namespace win {
class TReadOnlyFile;
}

namespace qrv {

class TFrmScanDebug;
class TRegOptions;

class TQRVExceptionHandler : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVExceptionHandler)
 public:
  static constexpr std::int64_t MaxLogSize = 20480;

  // The report operation (also the application's exception event). Never raises: a failing
  // report logs "Exception in Quorvane exception handler!" as far as it can and shows the new
  // exception in the application's standard message box.
  virtual void HandleException(rtl::TObject* Sender, rtl::Exception& E);
  // The option "EnableTrapper".
  virtual bool IsEnabled();
  // Ends the map-file search of the report in progress (the dialog's Cancel).
  virtual void Cancel();

  const std::string& GetModuleName() const { return ModuleName; }
  const std::string& GetLogFileName() const { return LogFileName; }
  const std::string& GetMapFileName() const { return MapFileName; }
  bool HasMapFile() const { return MapFile != nullptr; }
  TFrmScanDebug* GetErrorDialog() const { return ErrorDialog.get(); }

  // The handler that reports now, or nullptr while there is none (not made yet, or going).
  static TQRVExceptionHandler* Current();

 protected:
  TQRVExceptionHandler();
  ~TQRVExceptionHandler() override;
  void Initialize() override;
  void Finalize() override;

 private:
  void CallPrevious(rtl::TObject* Sender, rtl::Exception& E);
  void WriteEntry(rtl::TObject* Sender, rtl::Exception& E, bool Detailed);
  TQRVMapFile::TLocation LookupMapFile(std::uint32_t Address);
  void AppendLog(const std::string& Line);

  std::string ModuleName;
  const void* ModuleBase = nullptr;
  vcl::TExceptionEvent PreviousOnException;
  bool Installed = false;
  std::string LogFileName;
  std::string MapFileName;
  std::unique_ptr<win::TReadOnlyFile> MapFile;
  // The map file's text, indexed on the first look-up and kept.
  std::unique_ptr<TQRVMapFile> MapIndex;
  TFormPtr<TFrmScanDebug> ErrorDialog;
  std::vector<std::string> ReportLines;
  std::unique_ptr<TRegOptions> Options;
  bool Cancelled = false;
  bool Reporting = false;
};

TQRVExceptionHandler* QRVExceptionHandler();

// Hands an exception to the handler's report operation, making the handler if there is none yet;
// while none can be had, the application's standard display shows it. Sender may be nullptr.
// Never raises.
void ReportException(rtl::TObject* Sender, rtl::Exception& E);
// For catch (...) blocks: reports the exception being handled; exceptions that are not the
// runtime library's are reported with their message (or "Unknown exception").
void ReportCurrentException(rtl::TObject* Sender);

}  // namespace qrv

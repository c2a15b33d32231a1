/*
 * Turns the exception being handled into an rtl::Exception where needed, then passes it to the
 * application's event or standard display, swallowing whatever the reporting itself throws.
 */
#include "addin/core/ErrorReport.h"

#include <exception>

#include "vcl/Forms.h"

namespace qrv {

void ReportException(rtl::TObject* Sender, rtl::Exception& E) {
  vcl::TApplication* app = vcl::Application();
  try {
    if (app->OnException)
      app->OnException(Sender, E);
    else
      app->ShowException(E);
  } catch (rtl::Exception& failure) {
    // The report itself failed: the standard display shows why, and nothing goes further.
    try {
      app->ShowException(failure);
    } catch (...) {
    }
  } catch (...) {
  }
}

void ReportCurrentException(rtl::TObject* Sender) {
  std::exception_ptr current = std::current_exception();
  if (!current) return;
  try {
    // Rethrowing recovers the concrete type. An rtl::Exception is passed on as it is; the others
    // are wrapped in a local that lives only until the report returns.
    std::rethrow_exception(current);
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

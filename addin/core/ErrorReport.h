#pragma once
// Where the add-in's entry points (QRVENTRY, the VCS client's calls, the start code) hand the
// failures they catch, so that no exception travels back into the IDE. The report goes to the
// class library application's exception event (the IDE's handler, or the add-in's own once it has
// installed one), or to the application's standard display when no event is set.

#include "rtl/ClassInfo.h"
#include "rtl/Exception.h"

namespace qrv {

// The report operation: Sender may be nullptr. Never raises: a failing report is shown by the
// application's standard display.
void ReportException(rtl::TObject* Sender, rtl::Exception& E);
// For catch (...) blocks: reports the exception being handled; exceptions that are not the
// runtime library's are reported with their message (or "Unknown exception").
void ReportCurrentException(rtl::TObject* Sender);

}  // namespace qrv

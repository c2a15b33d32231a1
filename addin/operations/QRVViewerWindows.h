#pragma once
// The windows of the viewers as the command sets open them. The windows live in the viewers above
// this folder; these functions are declared here and defined with their windows
// (addin/viewers/TFrmHistory.cpp, addin/viewers/TFrmShare.cpp, addin/viewers/TFrmExplorer.cpp).
#include <string>

#include "ssapi/SourceSafe.h"
#include "ssapi/Unknown.h"

namespace qrv {

class TQRVItems;
class TQRVProject;

// The window "Show History" over files (the caller's), the first file of selected chosen, modal.
void ShowHistoryWindow(TQRVItems* files, TQRVProject* project, const TQRVItems& selected);

// The share dialog over the database, sharing into the project's SourceSafe project, modal.
void ShowShareWindow(ssapi::ComPtr<ssapi::IVSSDatabase> database, TQRVProject* project);

// The SourceSafe explorer over the database at the SourceSafe path, shown without being modal (and
// restored when minimized); an explorer already open is reused.
void ShowExplorerWindow(ssapi::ComPtr<ssapi::IVSSDatabase> database, const std::string& path);

}  // namespace qrv

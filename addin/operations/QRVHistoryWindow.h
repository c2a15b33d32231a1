#pragma once
// The history window as the command sets open it. The window lives in the viewers above this
// folder; this function is declared here and defined with it (addin/viewers/TFrmHistory.cpp).
namespace qrv {

class TQRVItems;
class TQRVProject;

// The window "Show History" over files (the caller's), the first file of selected chosen, modal.
void ShowHistoryWindow(TQRVItems* files, TQRVProject* project, const TQRVItems& selected);

}  // namespace qrv

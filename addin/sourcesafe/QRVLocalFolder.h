#pragma once
// Making the local folders an operation needs, with the user's consent.

#include <string>

namespace qrv {

// The user's answer to the folder question, kept by the caller for the rest of one operation.
struct TForceFolderAnswer {
  bool AnsweredForAll = false;  // "No to All" or "Yes to All" was pressed
  bool Create = false;          // ... and it was "Yes to All"
};

// True when the folder exists or was made. Missing folders are asked for and made from the
// topmost down ("Folder <folder> not found, create?" with Yes, No, Cancel, No to All and Yes to
// All); No or Cancel for one folder leaves the folders below it unasked. An answer for all is
// remembered in `answer` and silences the questions that follow.
bool ForceLocalFolder(const std::string& folder, TForceFolderAnswer& answer);

}  // namespace qrv

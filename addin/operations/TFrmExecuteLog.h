#pragma once
// The log window of the operations: one line per file while an operation runs (red for a file that
// failed), a "Cancel" panel that acts as a button, and afterwards, when the run had errors or was
// cancelled, the result shown modally with a "Close" panel.

#include <cstdint>
#include <functional>
#include <string>

#include "addin/forms/TQRVForm.h"
#include "addin/operations/TQRVListBox.h"
#include "vcl/StatusBar.h"

namespace qrv {

class TFrmExecuteLog : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmExecuteLog)
 public:
  // A line's marker, its row object.
  static constexpr std::intptr_t LineOK = 0;
  static constexpr std::intptr_t LineError = 1;

  explicit TFrmExecuteLog(vcl::TComponent* AOwner = nullptr);

  // Adds a line with its marker.
  void AddLine(const std::string& Text, bool Error);
  bool IsErrorLine(int Index) const { return lbLog->Items()->GetObject(Index) != nullptr; }

  // After a run with errors or a cancel: panel 0 reads "Close" and closes the window; with
  // OnlyErrors every success line goes (last to first); then the window runs modally.
  void ShowResult(bool OnlyErrors);

  // A line wider than the list shows in full in a hint over the line; other hints are the form
  // base's help hints.
  bool ShowHelpHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) override;

  TQRVListBox* lbLog = nullptr;
  vcl::TStatusBar* sbarCancel = nullptr;

  // The cancel request: the user pressed and released the mouse on the "Cancel" panel. The
  // operation answers it (its AskCancel) with whether it cancels.
  std::function<bool()> OnCancelRequest;

  static constexpr int RowHeight = 16;
  static constexpr int TextIndent = 2;
  static constexpr int HintRise = 2;

 private:
  void lbLogDrawItem(vcl::TWinControl* Control, int Index, const vcl::TRect& Rect,
                     vcl::TOwnerDrawState State);
  void sbarCancelMouseDown(vcl::TMouseButton Button, int X, int Y);
  // While running: fires the cancel request. After ShowResult: closes the window.
  void sbarCancelMouseUp(vcl::TMouseButton Button, int X, int Y);
  bool OverPanel0(int X, int Y) const;

  bool panelPressed_ = false;
  bool showingResult_ = false;
};

}  // namespace qrv

#pragma once
// The base of the difference and merge windows: two panes side by side under a title bar, a tool
// bar with the previous and next difference buttons, and a status bar. The panes scroll and
// select in step: a scroll or wheel turn of one pane is handed to the other once, without being
// reported back; a click selects the same row in both and gives the other pane the same top row.
// Keys: F7 next difference, Shift+F7 and F6 previous, Esc closes.

#include "addin/forms/TQRVForm.h"
#include "addin/operations/TQRVListBox.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StatusBar.h"

namespace qrv {

class TFrmCustomDiff : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmCustomDiff)
 public:
  explicit TFrmCustomDiff(vcl::TComponent* AOwner = nullptr);

  // Selects the row in both panes.
  virtual void SelectLine(int Row);
  // The navigation between difference blocks; the derived windows implement them.
  virtual void NextDifference() = 0;
  virtual void PrevDifference() = 0;

  // Both title panels get half the title bar, both panes half less one pixel.
  void ArrangePanes();
  // Both panes scroll horizontally over the larger of their two extents.
  void EqualizeExtents();

  // The number of difference entries read from SS.EXE's output.
  int DiffCount = 0;

  vcl::TPanel* PanelToolBar = nullptr;
  vcl::TSpeedButton* btnPrevDiff = nullptr;
  vcl::TSpeedButton* btnNextDiff = nullptr;
  vcl::TStatusBar* StatusBar = nullptr;
  vcl::TPanel* pnlLists = nullptr;
  vcl::TStatusBar* stbarFileNames = nullptr;
  TQRVListBox* lbLeftPane = nullptr;
  TQRVListBox* lbRightPane = nullptr;

 protected:
  // A tool-bar button with a picture drawn by Paint (16 x 16, on a transparent background).
  vcl::TSpeedButton* AddToolButton(const char* Name, const char* Hint, int Left,
                                   void (*Paint)(vcl::TCanvas& Canvas));
  void FormKeyDown(vcl::WORD& Key, vcl::TShiftState Shift);
  // A click or drag in one pane: select its row in both and follow its top row.
  void PaneSelected(TQRVListBox* From, TQRVListBox* To);
};

}  // namespace qrv

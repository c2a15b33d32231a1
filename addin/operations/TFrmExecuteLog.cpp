/*
 * Shows the progress and result of an operation as coloured lines. AddLine stores an error marker
 * with each line, and both the drawing and the filtering in ShowResult read it back. Panel 0 of
 * the status bar imitates a button through a mouse press and release; until ShowResult is called
 * its click asks the operation to cancel, afterwards it closes the window.
 */
#include "addin/operations/TFrmExecuteLog.h"

#include <algorithm>

#include "addin/forms/TQRVHintWindow.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmExecuteLog, TQRVForm)

TFrmExecuteLog::TFrmExecuteLog(vcl::TComponent* AOwner) : TQRVForm(AOwner) {
  SetName("FrmExecuteLog");
  SetCaption("Log");
  SetBorderStyle(vcl::bsSizeToolWin);
  SetBounds(200, 150, 480, 260);

  sbarCancel = new vcl::TStatusBar(this);
  sbarCancel->SetName("sbarCancel");
  sbarCancel->SetParent(this);
  sbarCancel->SetAlign(vcl::alBottom);
  vcl::TStatusPanel* cancel = sbarCancel->Panels()->Add();
  cancel->SetText("Cancel");
  cancel->SetAlignment(vcl::taCenter);
  cancel->SetBevel(vcl::pbRaised);
  cancel->SetWidth(100);
  // The last panel of a VCL status bar stretches to the right edge, so this second panel keeps the
  // button panel at its 100 pixels.
  sbarCancel->Panels()->Add()->SetWidth(50);
  sbarCancel->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton Button, vcl::TShiftState, int X,
                                   int Y) { sbarCancelMouseDown(Button, X, Y); };
  sbarCancel->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton Button, vcl::TShiftState, int X,
                                 int Y) { sbarCancelMouseUp(Button, X, Y); };

  lbLog = new TQRVListBox(this);
  lbLog->SetName("lbLog");
  lbLog->SetParent(this);
  lbLog->SetAlign(vcl::alClient);
  lbLog->SetHScrollBar(true);
  lbLog->SetStyle(vcl::lbOwnerDrawFixed);
  lbLog->SetItemHeight(RowHeight);
  lbLog->SetHint("The last operation results - Red means an error has occoured");
  lbLog->OnDrawItem = [this](vcl::TWinControl* Control, int Index, const vcl::TRect& Rect,
                             vcl::TOwnerDrawState State) {
    lbLogDrawItem(Control, Index, Rect, State);
  };
  AfterConstruction();
}

// The marker travels in the object slot as a number cast to a pointer. LineOK becomes nullptr,
// which is what IsErrorLine tests; the pointer must never be dereferenced or freed.
void TFrmExecuteLog::AddLine(const std::string& Text, bool Error) {
  lbLog->Items()->AddObject(Text, reinterpret_cast<vcl::TObject*>(Error ? LineError : LineOK));
}

// The draw state is ignored, so a selected line looks like the others and red stays reserved for
// errors.
void TFrmExecuteLog::lbLogDrawItem(vcl::TWinControl*, int Index, const vcl::TRect& Rect,
                                   vcl::TOwnerDrawState) {
  vcl::TCanvas* canvas = lbLog->Canvas();
  canvas->Brush()->SetStyle(vcl::bsSolid);
  canvas->Brush()->SetColor(vcl::clWindow);
  canvas->FillRect(Rect);
  canvas->Font()->SetColor(IsErrorLine(Index) ? vcl::clRed : vcl::clBlack);
  canvas->TextOut(Rect.Left + TextIndent, Rect.Top, lbLog->Items()->Get(Index));
}

bool TFrmExecuteLog::OverPanel0(int X, int Y) const { return sbarCancel->PanelAtPos({X, Y}) == 0; }

void TFrmExecuteLog::sbarCancelMouseDown(vcl::TMouseButton Button, int X, int Y) {
  if (Button != vcl::mbLeft || !OverPanel0(X, Y)) return;
  panelPressed_ = true;
  sbarCancel->Panels()->Items(0)->SetBevel(vcl::pbLowered);
}

// The press ends and the bevel rises wherever the button is released, but the action needs the
// release over the panel too. Dragging off the panel therefore abandons the click.
void TFrmExecuteLog::sbarCancelMouseUp(vcl::TMouseButton Button, int X, int Y) {
  if (Button != vcl::mbLeft || !panelPressed_) return;
  panelPressed_ = false;
  sbarCancel->Panels()->Items(0)->SetBevel(vcl::pbRaised);
  if (!OverPanel0(X, Y)) return;
  if (showingResult_)
    Close();
  else if (OnCancelRequest)
    OnCancelRequest();
}

// Clearing panelPressed_ keeps a press begun on "Cancel" from counting as "Close" when it is
// released.
void TFrmExecuteLog::ShowResult(bool OnlyErrors) {
  showingResult_ = true;
  panelPressed_ = false;
  sbarCancel->Panels()->Items(0)->SetText("Close");
  if (OnlyErrors) {
    // Deleting moves the later lines up. With lines OK, OK, error the loop removes 1, then 0;
    // counting upwards would skip the second OK.
    for (int i = lbLog->Count() - 1; i >= 0; --i)
      if (!IsErrorLine(i)) lbLog->Items()->Delete(i);
  }
  // A window on the screen cannot become modal: it goes and comes back modal.
  if (Visible()) Hide();
  ShowModal();
}

bool TFrmExecuteLog::ShowHelpHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) {
  if (HintInfo.HintControl == lbLog) {
    // Passing true limits the hit to existing rows, so the empty space below the last line gives a
    // negative index and falls through to the base.
    const int index = lbLog->ItemAtPos(HintInfo.CursorPos, true);
    if (index >= 0) {
      const std::string line = lbLog->Items()->Get(index);
      // The width must be measured with the list's own font, or the comparison with the client
      // width would be wrong.
      lbLog->Canvas()->Font()->Assign(lbLog->Font());
      if (lbLog->Canvas()->TextWidth(line) > lbLog->ClientWidth()) {
        // The whole line, over the line itself and 2 pixels up; it goes when the mouse leaves it.
        const vcl::TRect row = lbLog->ItemRect(index);
        HintStr = line;
        CanShow = true;
        HintInfo.HintWindowClass = &TQRVHintWindow::StaticClass();
        // The row can be wider than the visible list, so the rectangle is cut at the client width.
        // It is in the list's client coordinates, while HintPos is converted to the screen.
        HintInfo.CursorRect = {row.Left, row.Top, std::min(row.Right, lbLog->ClientWidth()),
                               row.Bottom};
        HintInfo.HintPos = lbLog->ClientToScreen({row.Left, row.Top - HintRise});
        return true;
      }
    }
  }
  return TQRVForm::ShowHelpHint(HintStr, CanShow, HintInfo);
}

}  // namespace qrv

/*
 * Keeps a small record for each row that needs one and draws and toggles the row's check box from
 * it. The record's address sits in the base list's item data while records_ owns the memory, so
 * the two must change together. Painting, clicks and the space key read the state through
 * RecordOf; writers go through RecordNeeded. When the window is made anew, DestroyWidget saves the
 * states and InitializeWidget puts them back.
 */
#include "addin/operations/TQRVListBox.h"

#include <algorithm>

#include "vcl/Graphics.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVListBox, vcl::TCustomListBox)

namespace {

struct TCheckSize {
  int Width;
  int Height;
};

// The system's check box bitmap holds four columns and three rows of boxes.
const TCheckSize& SystemCheckSize() {
  // The bitmap is loaded once, on the first call. A sheet of 52 by 39 pixels would give boxes of
  // 13 by 13.
  static const TCheckSize size = [] {
    vcl::TBitmap sheet;
    sheet.LoadSystemBitmap(vcl::OBM_CHECKBOXES);
    return TCheckSize{sheet.Width() / 4, sheet.Height() / 3};
  }();
  return size;
}

bool IsScrollMessage(vcl::UINT Msg) { return Msg == vcl::WM_HSCROLL || Msg == vcl::WM_VSCROLL; }

}  // namespace

int TQRVListBox::CheckWidth() { return SystemCheckSize().Width; }
int TQRVListBox::CheckHeight() { return SystemCheckSize().Height; }

TQRVListBox::TQRVListBox(vcl::TComponent* AOwner) : vcl::TCustomListBox(AOwner) {}

TQRVListBox::~TQRVListBox() = default;

// ---- Row records ----

TQRVListBox::TRowRecord* TQRVListBox::RecordOf(int Index) const {
  // The call names the base class on purpose: this class's own GetItemData returns the owner's
  // object, which would be misread as a record address. Zero item data comes back as nullptr.
  return reinterpret_cast<TRowRecord*>(TCustomListBox::GetItemData(Index));
}

TQRVListBox::TRowRecord& TQRVListBox::RecordNeeded(int Index) {
  if (TRowRecord* record = RecordOf(Index)) return *record;
  auto record = std::make_unique<TRowRecord>();
  TRowRecord* raw = record.get();
  // The map is keyed by the record's own address, so FreeRecord can erase with nothing but the
  // pointer read from the row.
  records_.emplace(raw, std::move(record));
  TCustomListBox::SetItemData(Index, reinterpret_cast<std::intptr_t>(raw));
  return *raw;
}

void TQRVListBox::FreeRecord(int Index) {
  if (TRowRecord* record = RecordOf(Index)) {
    // The row lets go of the address before the record is destroyed, so it never points at freed
    // memory.
    TCustomListBox::SetItemData(Index, 0);
    records_.erase(record);
  }
}

std::intptr_t TQRVListBox::GetItemData(int Index) const {
  const TRowRecord* record = RecordOf(Index);
  return record ? record->Object : 0;
}

void TQRVListBox::SetItemData(int Index, std::intptr_t Data) { RecordNeeded(Index).Object = Data; }

vcl::TCheckBoxState TQRVListBox::State(int Index) const {
  const TRowRecord* record = RecordOf(Index);
  return record ? record->State : vcl::cbUnchecked;
}

void TQRVListBox::SetState(int Index, vcl::TCheckBoxState Value) {
  // Asking for the state a row already has ends here, so clearing an untouched row creates no
  // record and repaints nothing.
  if (!ItemEnabled(Index) || State(Index) == Value) return;
  RecordNeeded(Index).State = Value;
  Invalidate();
}

void TQRVListBox::SetChecked(int Index, bool Value) {
  SetState(Index, Value ? vcl::cbChecked : vcl::cbUnchecked);
}

bool TQRVListBox::ItemEnabled(int Index) const {
  const TRowRecord* record = RecordOf(Index);
  return !record || record->Enabled;
}

void TQRVListBox::SetItemEnabled(int Index, bool Value) {
  if (ItemEnabled(Index) == Value) return;
  RecordNeeded(Index).Enabled = Value;
  Invalidate();
}

int TQRVListBox::ChkCount() const {
  int count = 0;
  for (int i = 0; i < Count(); ++i)
    if (State(i) == vcl::cbChecked) ++count;
  return count;
}

int TQRVListBox::InsertString(int Index, const std::string& Text) {
  const int at = TCustomListBox::InsertString(Index, Text);
  if (hScrollBar_) {
    // The range grows with the widest row and never shrinks, not even when rows go.
    Canvas()->Font()->Assign(Font());
    // Text is measured in the canvas's font, hence the list's font assigned just before. With
    // widestRow_ at 120, a text of 100 changes nothing and one of 150 raises the range to 150.
    const int width = Canvas()->TextWidth(Text);
    if (width > widestRow_) {
      widestRow_ = width;
      SetScrollWidth(width);
    }
  }
  return at;
}

void TQRVListBox::DeleteString(int Index) {
  FreeRecord(Index);  // raises the index error for a wrong index
  TCustomListBox::DeleteString(Index);
}

void TQRVListBox::ResetContent() {
  const int rows = Style() == vcl::lbVirtual ? 0 : Count();  // virtual rows keep no records
  for (int i = 0; i < rows; ++i) TCustomListBox::SetItemData(i, 0);
  records_.clear();
  TCustomListBox::ResetContent();
}

// ---- Properties that need a new window ----

void TQRVListBox::SetCheckBoxes(bool Value) {
  if (checkBoxes_ == Value) return;
  checkBoxes_ = Value;
  RecreateWnd();
  Invalidate();
}

void TQRVListBox::SetHScrollBar(bool Value) {
  if (hScrollBar_ == Value) return;
  hScrollBar_ = Value;
  // widestRow_ survives switching the bar off, so switching it on again restores the earlier
  // range.
  SetScrollWidth(hScrollBar_ ? widestRow_ : 0);
  RecreateWnd();
}

void TQRVListBox::DestroyWidget() {
  // The states have to be read before the base destroys the window and its rows. Without a window
  // the states saved earlier stay as they are.
  if (WidgetAllocated() && Style() != vcl::lbVirtual) {
    savedStates_.clear();
    for (int i = 0; i < Count(); ++i) savedStates_.push_back(State(i));
    statesSaved_ = true;
  }
  TCustomListBox::DestroyWidget();
}

void TQRVListBox::InitializeWidget() {
  TCustomListBox::InitializeWidget();
  // Nothing is saved before the first window, so its rows are left alone.
  if (!statesSaved_) return;
  // The rows return with their states in row order; the enabled marks start afresh.
  for (int i = 0; i < Count(); ++i) {
    if (TRowRecord* record = RecordOf(i)) record->Enabled = true;
    // Clear rows are passed over so that they gain no record, and the size test covers a list that
    // returns with more rows than were saved.
    if (i < static_cast<int>(savedStates_.size()) &&
        savedStates_[static_cast<std::size_t>(i)] != vcl::cbUnchecked)
      RecordNeeded(i).State = savedStates_[static_cast<std::size_t>(i)];
  }
  savedStates_.clear();
  statesSaved_ = false;
}

// ---- Drawing ----

void TQRVListBox::DrawCheck(const vcl::TRect& Column, vcl::TCheckBoxState State) {
  vcl::TCanvas* canvas = Canvas();
  // The column keeps the list's colour, also on a selected row.
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(Column);
  const int width = CheckWidth(), height = CheckHeight();
  // Centres the box in the column: a box 13 wide in its 15 pixel column starts 1 pixel in, and one
  // 13 high in a 16 pixel row starts 1 pixel down.
  const vcl::TRect box = vcl::Bounds(Column.Left + (Column.Width() - width) / 2,
                                     Column.Top + (Column.Height() - height) / 2, width, height);
  vcl::UINT flags = vcl::DFCS_BUTTONCHECK;
  if (State == vcl::cbChecked) flags |= vcl::DFCS_CHECKED;
  // Windows shows the grey state as a three-state button that is also checked, so both flags are
  // needed.
  if (State == vcl::cbGrayed) flags |= vcl::DFCS_BUTTON3STATE | vcl::DFCS_CHECKED;
  // The flat look: the system's box without its sunken edge, framed by a thin shadow line.
  canvas->ClipRect({box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2});
  canvas->DrawFrameControl(box, vcl::DFC_BUTTON, flags);
  // The clip must go before the frame is drawn: it begins 2 pixels inside the box but the frame
  // only 1, so the frame would be cut away.
  canvas->ClearClip();
  canvas->Brush()->SetColor(vcl::clBtnShadow);
  canvas->FrameRect({box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1});
}

void TQRVListBox::DrawItem(int Index, const vcl::TRect& Rect, vcl::TOwnerDrawState State) {
  vcl::TRect text = Rect;
  if (checkBoxes_) {
    // DrawCheck recolours the shared canvas brush. It is put back afterwards because the base
    // draws the rest of the row with it, for example in the selection colour.
    const vcl::TBrushStyle style = Canvas()->Brush()->Style();
    const vcl::TColor color = Canvas()->Brush()->Color();
    DrawCheck({Rect.Left, Rect.Top, Rect.Left + CheckColumnWidth(), Rect.Bottom},
              this->State(Index));
    Canvas()->Brush()->SetStyle(style);
    Canvas()->Brush()->SetColor(color);
    text.Left += CheckColumnWidth();
  }
  if (!ItemEnabled(Index)) Canvas()->Font()->SetColor(vcl::clGrayText);
  TCustomListBox::DrawItem(Index, text, State);
}

void TQRVListBox::Resize() {
  TCustomListBox::Resize();
  Invalidate();
}

// ---- Ticking ----

void TQRVListBox::ToggleClickCheck(int Index) {
  if (Index < 0 || Index >= Count()) return;
  if (ItemEnabled(Index)) {
    vcl::TCheckBoxState next = vcl::cbUnchecked;
    // With grey allowed the cycle is clear, grey, ticked, clear; without it, clear, ticked, clear.
    // A row set grey by code still moves on to ticked when grey is not allowed.
    switch (State(Index)) {
      case vcl::cbUnchecked:
        next = allowGrayed_ ? vcl::cbGrayed : vcl::cbChecked;
        break;
      case vcl::cbChecked:
        next = vcl::cbUnchecked;
        break;
      case vcl::cbGrayed:
        next = vcl::cbChecked;
        break;
    }
    SetState(Index, next);
  }
  ClickCheck();
}

void TQRVListBox::ClickCheck() {
  if (OnClickCheck) OnClickCheck(this);
}

void TQRVListBox::MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) {
  if (Button == vcl::mbLeft && checkBoxes_) {
    const int index = ItemAtPos({X, Y}, true);
    // The distance is taken from the row's own left edge; with a 13 pixel box, offsets below 15
    // hit the column. The toggle comes before the base handles the click.
    if (index >= 0 && X - ItemRect(index).Left < CheckColumnWidth()) ToggleClickCheck(index);
  }
  TCustomListBox::MouseDown(Button, Shift, X, Y);
}

void TQRVListBox::KeyPress(char32_t& Key) {
  if (Key == U' ' && checkBoxes_) {
    // Each selected row is toggled from its own state, so a mixed selection stays mixed, and
    // OnClickCheck fires once per row.
    for (int i = 0; i < Count(); ++i)
      if (Selected(i)) ToggleClickCheck(i);
  }
  TCustomListBox::KeyPress(Key);
}

// ---- Scrolling ----

void TQRVListBox::WndProc(vcl::TMessage& Message) {
  // The base acts first, so the handlers see the list already scrolled.
  TCustomListBox::WndProc(Message);
  // Messages performed quietly stop here; two lists that follow each other would otherwise hand
  // one scroll back and forth.
  if (Quiet()) return;
  if (IsScrollMessage(Message.Msg)) {
    if (OnScroll) OnScroll(this, Message);
  } else if (Message.Msg == vcl::WM_MOUSEWHEEL) {
    if (OnWheel) OnWheel(this, Message);
  }
}

void TQRVListBox::ScrollQuietly(const vcl::TMessage& Message) {
  // Messages other than the two scroll messages are dropped here, whereas PerformQuietly performs
  // whatever it is given.
  if (IsScrollMessage(Message.Msg)) PerformQuiet(Message.Msg, Message.WParam, Message.LParam);
}

vcl::LRESULT TQRVListBox::PerformQuietly(const vcl::TMessage& Message) {
  return PerformQuiet(Message.Msg, Message.WParam, Message.LParam);
}

}  // namespace qrv

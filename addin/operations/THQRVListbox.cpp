/*
 * Joins a header control and a check list box in one panel, so that each row's text is drawn as
 * cells under the header's sections. The inner controls' events are passed on as the panel's own,
 * with mouse positions converted to panel coordinates. Cell positions are read from the header at
 * every draw, so a resized section needs just a Refresh, which first fits the last section to the
 * list and then repaints. While a border is dragged, trackX_ holds its position and each row draws
 * its part of the line.
 */
#include "addin/operations/THQRVListbox.h"

#include "addin/sourcesafe/TFrmLogin.h"
#include "vcl/Graphics.h"

namespace qrv {

RTL_DEFINE_CLASS(THQRVListbox, vcl::TPanel)

THQRVListbox::THQRVListbox(vcl::TComponent* AOwner)
    : vcl::TPanel(AOwner), header_(new vcl::THeaderControl(this)), list_(new TQRVListBox(this)) {
  SetBounds(0, 0, 150, 100);
  SetBevelOuter(vcl::bvNone);
  SetCaption("");
  header_->SetParent(this);
  header_->SetAlign(vcl::alTop);
  list_->SetParent(this);
  list_->SetAlign(vcl::alClient);
  list_->SetStyle(vcl::lbOwnerDrawFixed);
  list_->OnDrawItem = [this](vcl::TWinControl*, int Index, const vcl::TRect& Rect,
                             vcl::TOwnerDrawState State) { DrawRow(Index, Rect, State); };
  list_->OnClickCheck = [this](vcl::TObject*) {
    // The panel's handler is looked up when the event fires, so an owner may assign it after
    // construction or leave it empty.
    if (OnClickCheck) OnClickCheck(this);
  };
  list_->OnClick = [this](vcl::TObject*) {
    if (OnClick) OnClick(this);
  };
  list_->OnDblClick = [this](vcl::TObject*) {
    if (OnDblClick) OnDblClick(this);
  };
  for (vcl::TControl* inner :
       {static_cast<vcl::TControl*>(header_), static_cast<vcl::TControl*>(list_)}) {
    // The lambda keeps the pointer to its own inner control, because the offset to the panel
    // differs between header and list.
    inner->OnMouseDown = [this, inner](vcl::TObject*, vcl::TMouseButton Button,
                                       vcl::TShiftState Shift, int X, int Y) {
      const vcl::TPoint p = ToPanel(*inner, X, Y);
      if (OnMouseDown) OnMouseDown(this, Button, Shift, p.X, p.Y);
    };
    inner->OnMouseUp = [this, inner](vcl::TObject*, vcl::TMouseButton Button,
                                     vcl::TShiftState Shift, int X, int Y) {
      const vcl::TPoint p = ToPanel(*inner, X, Y);
      if (OnMouseUp) OnMouseUp(this, Button, Shift, p.X, p.Y);
    };
    inner->OnMouseMove = [this, inner](vcl::TObject*, vcl::TShiftState Shift, int X, int Y) {
      const vcl::TPoint p = ToPanel(*inner, X, Y);
      if (OnMouseMove) OnMouseMove(this, Shift, p.X, p.Y);
    };
  }
  header_->OnSectionTrack = [this](vcl::THeaderControl*, vcl::THeaderSection* Section, int Width,
                                   vcl::TSectionTrackState State) {
    SectionTrack(Section, Width, State);
  };
  header_->OnSectionResize = [this](vcl::THeaderControl*, vcl::THeaderSection*) { Refresh(); };
}

THQRVListbox::~THQRVListbox() {
  // The inner controls go with the components; their events must not reach a half-gone panel.
  list_->OnDrawItem = nullptr;
  header_->OnSectionTrack = nullptr;
  header_->OnSectionResize = nullptr;
}

vcl::TPoint THQRVListbox::ToPanel(const vcl::TControl& Control, int X, int Y) const {
  // With the list 17 pixels below the panel's top, a click at y 5 in the list is reported as y 22.
  return {X + Control.Left(), Y + Control.Top()};
}

void THQRVListbox::SetCheckBoxes(bool Value) {
  // Setting the same value again must not add a second check column or delete a real one.
  if (checkBoxes_ == Value) return;
  checkBoxes_ = Value;
  vcl::THeaderSections* sections = header_->Sections();
  if (Value) {
    vcl::THeaderSection* check = sections->Add();
    // Moves the new section to the front, ahead of any the owner has added, whose indexes go up by
    // one.
    check->SetIndex(0);
    check->SetText("");
    // Equal minimum and maximum widths keep the user from resizing the check column.
    check->SetMinWidth(kCheckColumnWidth);
    check->SetMaxWidth(kCheckColumnWidth);
    check->SetWidth(kCheckColumnWidth);
    check->SetAllowClick(false);
  } else if (sections->Count() > 0) {
    sections->Delete(0);
  }
  list_->SetCheckBoxes(Value);
  Refresh();
}

vcl::THeaderSections* THQRVListbox::Sections() {
  // The last section is fitted first, so a caller that reads widths gets those on screen.
  AdjustLastSection();
  return header_->Sections();
}

void THQRVListbox::SetDelimChar(char Value) {
  delimChar_ = Value;
  Repaint();
}

void THQRVListbox::SetLBStyle(THQRVListboxStyle Value) {
  lbStyle_ = Value;
  Repaint();
}

void THQRVListbox::SetListPopupMenu(vcl::TMenuBase* Menu) {
  SetPopupMenu(Menu);
  // The inner controls cover the panel and get the right-click themselves, so each is given the
  // menu.
  list_->SetPopupMenu(Menu);
  header_->SetPopupMenu(Menu);
}

void THQRVListbox::AdjustLastSection() {
  vcl::THeaderSections* sections = header_->Sections();
  // Setting a width can raise OnSectionResize, which calls Refresh and so comes back here; the
  // flag ends that loop.
  if (adjusting_ || sections->Count() == 0) return;
  adjusting_ = true;
  vcl::THeaderSection* last = sections->Items(sections->Count() - 1);
  // A last section that starts at 360 in a list 600 pixels wide gets 240. If the sections before
  // it already fill the list, nothing is left and its width stays as it was.
  const int rest = list_->ClientWidth() - last->Left();
  if (rest > 0 && rest != last->Width()) last->SetWidth(rest);
  adjusting_ = false;
}

void THQRVListbox::Refresh() {
  AdjustLastSection();
  Repaint();
}

void THQRVListbox::Resize() {
  vcl::TPanel::Resize();
  Refresh();
}

void THQRVListbox::SectionTrack(vcl::THeaderSection* Section, int Width,
                                vcl::TSectionTrackState State) {
  // The check column has a fixed width, so no drag line is shown for it.
  if (checkBoxes_ && Section->Index() == 0) return;
  if (State == vcl::tsTrackEnd) {
    // -1 means no drag is under way; the Refresh that follows repaints the rows without the line.
    trackX_ = -1;
    Refresh();
    return;
  }
  // The border's new place is the section's left edge plus the width reached so far: 35 and 180
  // give 215.
  trackX_ = Section->Left() + Width;
  list_->Repaint();
}

// Skips Column delimiters and returns the text up to the next one, or an empty string if the row
// has too few cells. The last column takes the whole rest, delimiters included: "a|b|c|d" split on
// '|' into 3 columns gives "a", "b" and "c|d".
std::string THQRVListbox::CellText(const std::string& Text, char Delim, int Column, int Columns) {
  std::size_t start = 0;
  for (int i = 0; i < Column; ++i) {
    const std::size_t next = Text.find(Delim, start);
    if (next == std::string::npos) return {};
    start = next + 1;
  }
  if (Column == Columns - 1) return Text.substr(start);
  const std::size_t end = Text.find(Delim, start);
  return Text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void THQRVListbox::DrawRow(int Index, const vcl::TRect& Rect, vcl::TOwnerDrawState State) {
  vcl::TCanvas* canvas = list_->Canvas();
  // The list hands over the row without its check column; the cells count from the row's start.
  const int rowLeft = Rect.Left - (checkBoxes_ ? TQRVListBox::CheckColumnWidth() : 0);
  vcl::THeaderSections* sections = header_->Sections();
  // In this style the handler paints every cell, background included, and gets the check column as
  // column 0 when boxes are on.
  if (lbStyle_ == hlbOwnerDraw) {
    for (int column = 0; column < sections->Count(); ++column) {
      vcl::THeaderSection* s = sections->Items(column);
      const vcl::TRect cell{rowLeft + s->Left(), Rect.Top, rowLeft + s->Right(), Rect.Bottom};
      if (OnDrawCell) OnDrawCell(this, Index, column, cell, State);
    }
  } else {
    std::string text = list_->Items()->Get(Index);
    // The check box shows in the first cell, which stays empty.
    if (checkBoxes_) text.insert(text.begin(), delimChar_);
    // Rect starts after the check box, so clearing it leaves the box intact.
    canvas->FillRect(Rect);
    for (int column = 0; column < sections->Count(); ++column) {
      vcl::THeaderSection* s = sections->Items(column);
      vcl::TRect cell{rowLeft + s->Left(), Rect.Top, rowLeft + s->Right(), Rect.Bottom};
      std::string cellText = CellText(text, delimChar_, column, sections->Count());
      // Also skips the check column, whose cell is empty because of the delimiter put in front.
      if (cellText.empty()) continue;
      // Only a path has folders to give way; other text is cut off by the cell.
      if (cellText.find('\\') != std::string::npos &&
          canvas->TextWidth(cellText) > cell.Width() - 5)
        cellText = MinimizePath(cellText, *canvas, cell.Width() - 5);
      // DT_NOPREFIX keeps an ampersand in a file name as a character; otherwise it would underline
      // the next one.
      vcl::UINT format = vcl::DT_SINGLELINE | vcl::DT_VCENTER | vcl::DT_NOPREFIX;
      if (s->Alignment() == vcl::taRightJustify) format |= vcl::DT_RIGHT;
      if (s->Alignment() == vcl::taCenter) format |= vcl::DT_CENTER;
      // Insets the text by 2 pixels; the 5 taken off when a path is shortened leave room for this
      // and a small gap on the right.
      cell.Left += 2;
      canvas->DrawText(cellText, cell, format);
    }
  }
  if (trackX_ >= 0) {
    // The border being dragged: an inverted line over the row.
    canvas->Pen()->SetMode(vcl::pmNot);
    canvas->MoveTo(rowLeft + trackX_, Rect.Top);
    canvas->LineTo(rowLeft + trackX_, Rect.Bottom);
    // The canvas is shared with later drawing, so the pen goes back to its normal mode.
    canvas->Pen()->SetMode(vcl::pmCopy);
  }
}

}  // namespace qrv

#pragma once
// A check list box under a column header: each row is one string whose cells are separated by the
// delimiter character, drawn cell by cell in the header's columns. With check boxes on, the first
// column is the check column (fixed width, not clickable) and the row's text starts in the second.
// The last column always takes the width the others leave of the list, so that the columns end
// where the list does.

#include <functional>
#include <string>

#include "addin/operations/TQRVListBox.h"
#include "vcl/ExtCtrls.h"
#include "vcl/HeaderControl.h"

namespace qrv {

class THQRVListbox;

enum THQRVListboxStyle { hlbStandard, hlbOwnerDraw };

using TDrawCellEvent = std::function<void(THQRVListbox* Control, int Index, int Column,
                                          const vcl::TRect& Rect, vcl::TOwnerDrawState State)>;

class THQRVListbox : public vcl::TPanel {
  RTL_DECLARE_CLASS(THQRVListbox)
 public:
  explicit THQRVListbox(vcl::TComponent* AOwner = nullptr);
  ~THQRVListbox() override;

  static constexpr int kCheckColumnWidth = 18;

  // Adds (or removes) the check column in front of the others; the list's boxes follow.
  bool CheckBoxes() const { return checkBoxes_; }
  void SetCheckBoxes(bool Value);
  // The header's columns; reading them fits the last column first.
  vcl::THeaderSections* Sections();
  char DelimChar() const { return delimChar_; }
  void SetDelimChar(char Value);
  THQRVListboxStyle LBStyle() const { return lbStyle_; }
  void SetLBStyle(THQRVListboxStyle Value);
  // Given to both the list and the header.
  void SetListPopupMenu(vcl::TMenuBase* Menu);

  // Passed through to the inner list.
  rtl::TStrings* Items() const { return list_->Items(); }
  int ItemHeight() const { return list_->ItemHeight(); }
  void SetItemHeight(int Value) { list_->SetItemHeight(Value); }
  int ItemIndex() const { return list_->ItemIndex(); }
  void SetItemIndex(int Value) { list_->SetItemIndex(Value); }
  bool MultiSelect() const { return list_->MultiSelect(); }
  void SetMultiSelect(bool Value) { list_->SetMultiSelect(Value); }
  bool Sorted() const { return list_->Sorted(); }
  void SetSorted(bool Value) { list_->SetSorted(Value); }
  bool IntegralHeight() const { return list_->IntegralHeight(); }
  void SetIntegralHeight(bool Value) { list_->SetIntegralHeight(Value); }
  int Count() const { return list_->Count(); }
  int ChkCount() const { return list_->ChkCount(); }
  bool Checked(int Index) const { return list_->Checked(Index); }
  void SetChecked(int Index, bool Value) { list_->SetChecked(Index, Value); }
  int TopIndex() const { return list_->TopIndex(); }
  void SetTopIndex(int Value) { list_->SetTopIndex(Value); }

  TQRVListBox* QRVListBox() const { return list_; }
  vcl::THeaderControl* Header() const { return header_; }

  // The cell text of a row: the piece of Text before the Column-th delimiter (the last column
  // takes the rest); empty past the end.
  static std::string CellText(const std::string& Text, char Delim, int Column, int Columns);
  // Fits the last column to the width the others leave of the list, when they leave some.
  void AdjustLastSection();
  // The x of the border being dragged over the list, -1 when none.
  int TrackLine() const { return trackX_; }

  TDrawCellEvent OnDrawCell;
  vcl::TNotifyEvent OnClickCheck;

 protected:
  void Resize() override;

 private:
  void DrawRow(int Index, const vcl::TRect& Rect, vcl::TOwnerDrawState State);
  void SectionTrack(vcl::THeaderSection* Section, int Width, vcl::TSectionTrackState State);
  void Refresh();
  // The inner control's mouse position in this panel's client coordinates.
  vcl::TPoint ToPanel(const vcl::TControl& Control, int X, int Y) const;

  vcl::THeaderControl* header_;  // owned as a component
  TQRVListBox* list_;            // owned as a component
  bool checkBoxes_ = false;
  char delimChar_ = '\t';
  THQRVListboxStyle lbStyle_ = hlbStandard;
  int trackX_ = -1;
  bool adjusting_ = false;
};

}  // namespace qrv

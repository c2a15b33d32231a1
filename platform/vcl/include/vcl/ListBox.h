#pragma once
// The list box: rows of text with an object (data) per row, single or multiple selection, and
// owner-drawn rows of fixed or variable height.
//
// Scrolling goes through messages as on the original platform: the user's scroll-bar actions
// arrive at the window procedure as WM_VSCROLL/WM_HSCROLL (scroll code in the low word, position
// in the high word) and wheel turns as WM_MOUSEWHEEL; the default handling scrolls. The same
// messages sent or performed by code scroll the list the same way, so a procedure that swallows
// them stops the scrolling, and PerformQuiet passes one to the list without the subclass's scroll
// event (see Controls.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rtl/StringList.h"
#include "vcl/Controls.h"

namespace vcl {

// lbVirtual: a list without rows of its own (the system's no-data list box): Count is set, every
// row is drawn by OnDrawItem at ItemHeight, and only one row is selected at a time. A list of a
// million rows costs nothing per row.
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual };

using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;

class TCustomListBox : public TWinControl {
  RTL_DECLARE_CLASS(TCustomListBox)
 public:
  explicit TCustomListBox(TComponent* AOwner = nullptr);
  ~TCustomListBox() override;

  // The rows; an entry's object is the row's data (GetItemData/SetItemData).
  rtl::TStrings* Items() const { return items_.get(); }
  void SetItems(const rtl::TStrings* Value);
  int Count() const { return style_ == lbVirtual ? virtualCount_ : static_cast<int>(rows_.size()); }
  // The number of rows of a virtual list (other lists ignore it).
  void SetCount(int Value);
  void Clear();

  TListBoxStyle Style() const { return style_; }
  void SetStyle(TListBoxStyle Value);
  // The height of every row of lbOwnerDrawFixed, and the first guess of lbOwnerDrawVariable.
  int ItemHeight() const;
  void SetItemHeight(int Value);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool Value);
  bool IntegralHeight() const { return integralHeight_; }
  void SetIntegralHeight(bool Value) { integralHeight_ = Value; }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);

  // ---- Selection ----
  // The focused row (also the selected one without MultiSelect); -1 when none.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int Value);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool Value);
  bool ExtendedSelect() const { return extendedSelect_; }
  void SetExtendedSelect(bool Value);
  bool Selected(int Index) const;  // raises rtl::Exception for a wrong index
  void SetSelected(int Index, bool Value);
  int SelCount() const;  // -1 without MultiSelect, as on the original
  void SelectAll();

  // ---- Scrolling ----
  int TopIndex() const;
  void SetTopIndex(int Value);
  // The width in pixels the horizontal scroll bar covers (0: no horizontal scrolling).
  int ScrollWidth() const { return scrollWidth_; }
  void SetScrollWidth(int Value);
  // The horizontal scroll position in pixels.
  int HorzPosition() const { return horzPosition_; }

  // ---- Geometry ----
  // The row at a client position; -1 when there is none (or, when Existing is false, the row
  // after the last one).
  int ItemAtPos(TPoint Pos, bool Existing) const;
  // The row's rectangle in client coordinates (an empty one for a wrong index).
  TRect ItemRect(int Index) const;

  // The canvas rows are drawn with (bound during drawing only).
  TCanvas* Canvas() const { return canvas_.get(); }

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

  // ---- Row data, overridable as the original's dynamic methods ----
  virtual std::intptr_t GetItemData(int Index) const;
  virtual void SetItemData(int Index, std::intptr_t Data);

 protected:
  // Draws a row: fires OnDrawItem for owner-drawn lists, else writes the text. The canvas already
  // has the list's font and the row's colours (highlight colours for a selected row).
  virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
  // The height of a row of lbOwnerDrawVariable (fires OnMeasureItem; Height starts as ItemHeight).
  virtual void MeasureItem(int Index, int& Height);
  // Row hooks of the original's list messages: a row added (Index -1: at the end, or at its
  // sorted place) or inserted, returning where it went; one row removed, or all of them.
  virtual int InsertString(int Index, const std::string& Text);
  virtual void DeleteString(int Index);
  virtual void ResetContent();

  void DefaultHandler(TMessage& Message) override;
  void CreateWidget(TWidgetPeer& Peer) override;
  void InitializeWidget() override;
  void FontChanged() override;
  void ColorChanged() override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

 private:
  friend class TListBoxStrings;
  friend class TListBoxWidget;
  struct TRow {
    std::string Text;
    std::intptr_t Data = 0;
    bool Selected = false;
    int Height = -1;  // measured height of a variable row, -1 until measured
  };
  int InsertRow(int Index, const std::string& Text);
  void RemoveRow(int Index);
  void RemoveAllRows();
  int SortedPosition(const std::string& Text) const;
  void CheckIndex(int Index) const;
  bool RowSelected(int Index) const;
  void RowsChanged();
  void ScrollFromMessage(bool Vertical, WORD Code, int Position);
  void ScrollToTop(int Value);
  void MakeVisible(int Index);
  int MaxTopIndex();
  int VisibleRowsFrom(int Top);
  int DefaultRowHeight() const;
  int RowHeight(int Index);
  void SelectFromUser(int Index, bool Toggle, bool Range, bool Clicked);

  std::unique_ptr<rtl::TStrings> items_;
  std::vector<TRow> rows_;
  std::unique_ptr<TCanvas> canvas_;
  TListBoxStyle style_ = lbStandard;
  int itemHeight_ = 16;
  bool sorted_ = false;
  bool integralHeight_ = false;
  TBorderStyle borderStyle_ = bsSingle;
  int itemIndex_ = -1;
  bool multiSelect_ = false;
  bool extendedSelect_ = true;
  int topIndex_ = 0;
  int horzPosition_ = 0;
  int scrollWidth_ = 0;
  int anchor_ = -1;  // start of a Shift range
  int virtualCount_ = 0;
};

class TListBox : public TCustomListBox {
  RTL_DECLARE_CLASS(TListBox)
 public:
  explicit TListBox(TComponent* AOwner = nullptr);
};

}  // namespace vcl

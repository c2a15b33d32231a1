#pragma once
// The list view in report style: rows with a caption, sub-items in further columns, a picture from
// the small image list and a data pointer; several selected rows, whole-row selection, sorting by
// caption, data or a compare event.
//
// As on the original platform the control reports changes of its rows' state whoever made them:
// OnSelectItem and OnChange (ctState) fire when a row is selected or deselected by the user or by
// code, OnChange (ctText/ctImage) when a caption, sub-item or picture changes, and OnInsert and
// OnDeletion when rows come and go. Code that fills the list guards its handlers accordingly.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rtl/StringList.h"
#include "vcl/Collections.h"
#include "vcl/Controls.h"

namespace vcl {

class TCustomListView;
class TListItems;
class TImageList;
class TListViewWidget;  // private: the Qt side

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TSortType { stNone, stData, stText, stBoth };
enum TItemChange { ctText, ctImage, ctState };
enum TItemState { isNone, isCut, isDropHilited, isFocused, isSelected };
using TItemStates = TSet<TItemState>;

class TListColumn : public TCollectionItem {
  RTL_DECLARE_CLASS(TListColumn)
 public:
  explicit TListColumn(TCollection* Collection = nullptr);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  int Width() const { return width_; }
  void SetWidth(int Value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  std::string DisplayName() const override { return caption_; }

 private:
  friend class TCustomListView;
  friend class TListViewWidget;
  std::string caption_;
  int width_ = 50;
  TAlignment alignment_ = taLeftJustify;
};

class TListColumns : public TCollection {
  RTL_DECLARE_CLASS(TListColumns)
 public:
  explicit TListColumns(TCustomListView* Owner) : owner_(Owner) {}
  TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
  TListColumn* Items(int Index) const {
    return static_cast<TListColumn*>(TCollection::Items(Index));
  }
  TListColumn* operator[](int Index) const { return Items(Index); }
  TCustomListView* Owner() const { return owner_; }

 protected:
  TCollectionItem* CreateItem() override { return new TListColumn(this); }
  void Update(TCollectionItem* Item) override;

 private:
  TCustomListView* owner_;
};

class TListItem : public TPersistent {
  RTL_DECLARE_CLASS(TListItem)
 public:
  explicit TListItem(TListItems* Owner);
  ~TListItem() override;
  TListItem(const TListItem&) = delete;
  TListItem& operator=(const TListItem&) = delete;

  TListItems* Owner() const { return owner_; }
  TCustomListView* ListView() const;
  int Index() const;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  // The texts of the further columns; changes show at once.
  rtl::TStrings* SubItems() const { return subItems_.get(); }
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int Value);
  void* Data() const { return data_; }
  void SetData(void* Value);

  bool Selected() const { return selected_; }
  void SetSelected(bool Value);
  bool Focused() const { return focused_; }
  void SetFocused(bool Value);
  void MakeVisible(bool PartialOK);
  // The row's rectangle in client coordinates (empty when the list has no window).
  TRect DisplayRect() const;
  // Deletes the item (and removes its row).
  void Delete();

 private:
  friend class TListItems;
  friend class TCustomListView;
  friend class TListViewWidget;
  void SubItemsChanged();

  TListItems* owner_;
  std::string caption_;
  std::unique_ptr<rtl::TStringList> subItems_;
  int imageIndex_ = -1;
  void* data_ = nullptr;
  bool selected_ = false;
  bool focused_ = false;
  bool deleting_ = false;
};

class TListItems : public TPersistent {
  RTL_DECLARE_CLASS(TListItems)
 public:
  explicit TListItems(TCustomListView* Owner);
  ~TListItems() override;
  TListItems(const TListItems&) = delete;
  TListItems& operator=(const TListItems&) = delete;

  TCustomListView* Owner() const { return owner_; }
  int Count() const { return static_cast<int>(items_.size()); }
  TListItem* Item(int Index) const;  // raises rtl::Exception for a wrong index
  TListItem* operator[](int Index) const { return Item(Index); }
  // A new row at the end (or at Index); with a sort type, the list re-sorts as texts are set.
  TListItem* Add();
  TListItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  int IndexOf(const TListItem* Item) const;
  // Changes between BeginUpdate and EndUpdate are shown (and sorted) once, at the end.
  void BeginUpdate();
  void EndUpdate();

 private:
  friend class TListItem;
  friend class TCustomListView;
  friend class TListViewWidget;
  TListItem* InsertNew(int Index);
  void Remove(TListItem* Item);

  TCustomListView* owner_;
  std::vector<TListItem*> items_;  // owned
  int updateCount_ = 0;
};

using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVChangeEvent = std::function<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVColumnClickEvent = std::function<void(TObject* Sender, TListColumn* Column)>;
using TLVCompareEvent = std::function<void(TObject* Sender, TListItem* Item1, TListItem* Item2,
                                           int Data, int& Compare)>;
using TLVDeletedEvent = std::function<void(TObject* Sender, TListItem* Item)>;
// The compare function of CustomSort: negative, zero or positive.
using TLVCompare = std::function<int(TListItem* Item1, TListItem* Item2, int Data)>;

class TCustomListView : public TWinControl {
  RTL_DECLARE_CLASS(TCustomListView)
 public:
  explicit TCustomListView(TComponent* AOwner = nullptr);
  ~TCustomListView() override;

  TListColumns* Columns() const { return columns_.get(); }
  TListItems* Items() const { return items_.get(); }
  TViewStyle ViewStyle() const { return viewStyle_; }
  void SetViewStyle(TViewStyle Value);
  // The picture list of the rows (not owned).
  TImageList* SmallImages() const { return smallImages_; }
  void SetSmallImages(TImageList* Value);

  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool Value);
  bool RowSelect() const { return rowSelect_; }
  void SetRowSelect(bool Value);
  // Whether the selection disappears while the list does not have the focus.
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool Value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value) { readOnly_ = Value; }
  bool ColumnClick() const { return columnClick_; }
  void SetColumnClick(bool Value);
  bool ShowColumnHeaders() const { return showColumnHeaders_; }
  void SetShowColumnHeaders(bool Value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);

  // ---- Selection ----
  // The first selected row (nullptr when none); setting it selects that row alone.
  TListItem* Selected() const;
  void SetSelected(TListItem* Value);
  int SelCount() const;
  // The next row after Start (nullptr: from the first) in the given states; nullptr at the end.
  TListItem* GetNextItem(TListItem* Start, TItemStates States) const;
  TListItem* ItemFocused() const;
  void SetItemFocused(TListItem* Value);
  void ClearSelection();
  void SelectAll();

  // ---- Sorting ----
  TSortType SortType() const { return sortType_; }
  void SetSortType(TSortType Value);
  // Sorts by OnCompare when set, else by caption (SortType stText/stBoth) or data (stData).
  bool AlphaSort();
  bool CustomSort(const TLVCompare& Compare, int Data);

  // ---- Geometry ----
  TListItem* GetItemAt(int X, int Y) const;  // client coordinates
  TListItem* TopItem() const;
  int VisibleRowCount() const;

  TLVSelectItemEvent OnSelectItem;
  TLVChangeEvent OnChange;
  TLVColumnClickEvent OnColumnClick;
  TLVCompareEvent OnCompare;
  TLVDeletedEvent OnInsert;
  TLVDeletedEvent OnDeletion;

 protected:
  virtual void ColClick(TListColumn* Column);  // fires OnColumnClick
  virtual void Change(TListItem* Item, TItemChange Change);
  virtual void InsertItem(TListItem* Item);  // fires OnInsert
  virtual void Delete(TListItem* Item);      // fires OnDeletion

  void CreateWidget(TWidgetPeer& Peer) override;
  void InitializeWidget() override;
  void ColorChanged() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

 private:
  friend class TListItem;
  friend class TListItems;
  friend class TListColumns;
  friend class TListViewWidget;
  TListViewWidget* View() const;
  // A row's selection changed (by code or user): fires the events.
  void SelectionChanged(TListItem* Item);
  void ItemTextChanged(TListItem* Item, TItemChange What);
  void SortIfNeeded(bool TextChanged);
  int CompareItems(TListItem* A, TListItem* B) const;

  std::unique_ptr<TListColumns> columns_;
  std::unique_ptr<TListItems> items_;
  TViewStyle viewStyle_ = vsIcon;
  TImageList* smallImages_ = nullptr;
  bool multiSelect_ = false;
  bool rowSelect_ = false;
  bool hideSelection_ = true;
  bool readOnly_ = false;
  bool columnClick_ = true;
  bool showColumnHeaders_ = true;
  TBorderStyle borderStyle_ = bsSingle;
  TSortType sortType_ = stNone;
  bool sortPending_ = false;
};

class TListView : public TCustomListView {
  RTL_DECLARE_CLASS(TListView)
 public:
  explicit TListView(TComponent* AOwner = nullptr);
};

}  // namespace vcl

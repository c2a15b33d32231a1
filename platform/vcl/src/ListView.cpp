/*
 * Shows a list view through a flat Qt tree widget; the items and columns hold the real state and
 * the rows are copies of it. A setter stores its value, then pushes it to the widget if View()
 * finds one; otherwise the value waits until InitializeWidget replays everything. What the user
 * does comes back through the widget's signals, whose handlers write the item and column fields
 * directly. Pushes hold a TWidgetUpdate guard and the handlers return early while the peer reports
 * Updating(), so the two directions don't feed each other.
 */
#include "vcl/ListView.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <unordered_map>

#include "ImageIcons.h"
#include "WidgetPeer.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"

namespace vcl {

RTL_DEFINE_CLASS(TListColumn, TCollectionItem)
RTL_DEFINE_ABSTRACT_CLASS(TListColumns, TCollection)
RTL_DEFINE_ABSTRACT_CLASS(TListItem, TPersistent)
RTL_DEFINE_ABSTRACT_CLASS(TListItems, TPersistent)
RTL_DEFINE_CLASS(TCustomListView, TWinControl)
RTL_DEFINE_CLASS(TListView, TCustomListView)

namespace {
QString ToQ(const std::string& S) { return QString::fromStdString(S); }

Qt::Alignment ToQtAlignment(TAlignment A) {
  switch (A) {
    case taRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

[[noreturn]] void IndexError(int Index) {
  throw rtl::Exception("List index out of bounds (" + rtl::IntToStr(Index) + ")");
}
}  // namespace

// The widget: a flat tree widget in report style. It keeps the row of every item; the items stay
// the truth and are mirrored row by row.
class TListViewWidget : public QTreeWidget {
 public:
  TListViewWidget(TCustomListView* Control, QWidget* Parent)
      : QTreeWidget(Parent), control_(Control) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionFromWidget(); });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* Current, QTreeWidgetItem*) { FocusFromWidget(Current); });
    // The index test matters even for a real click: SyncColumns keeps one section when there are
    // no columns, so section 0 exists while Count() is 0.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int Column) {
      if (Updating() || Column < 0 || Column >= control_->columns_->Count()) return;
      TCustomListView* c = control_;
      TListColumn* column = c->columns_->Items(Column);
      GuardedCall(c, [c, column] { c->ColClick(column); });
    });
    connect(header(), &QHeaderView::sectionResized, this, [this](int Column, int, int Size) {
      if (Updating() || Column < 0 || Column >= control_->columns_->Count()) return;
      control_->columns_->Items(Column)->width_ = Size;  // the user's width, no echo
    });
  }

  bool Updating() const { return control_->Peer() && control_->Peer()->Updating(); }

  QTreeWidgetItem* RowOf(const TListItem* Item) const {
    auto it = rows_.find(Item);
    return it == rows_.end() ? nullptr : it->second;
  }

  // Works without the map: InsertRow stored the item's address in column 0 under UserRole. A null
  // row, such as an empty spot under the mouse, gives a null item.
  TListItem* ItemOf(QTreeWidgetItem* Row) const {
    if (!Row) return nullptr;
    return reinterpret_cast<TListItem*>(Row->data(0, Qt::UserRole).value<quintptr>());
  }

  // Only report style shows more than the caption, so other styles get one section. Report style
  // gets one per column but at least one: 3 columns give 3 sections, 0 columns give 1 with an
  // empty label. Rows are refilled last because their texts depend on the section count.
  void SyncColumns() {
    TWidgetUpdate guard(control_->Peer());
    TListColumns* columns = control_->columns_.get();
    bool report = control_->viewStyle_ == vsReport;
    int count = report ? std::max(1, columns->Count()) : 1;
    setColumnCount(count);
    QStringList labels;
    for (int i = 0; i < count; ++i)
      labels << (report && i < columns->Count() ? ToQ(StripHotkey(columns->Items(i)->Caption()))
                                                : QString());
    setHeaderLabels(labels);
    for (int i = 0; i < count && report && i < columns->Count(); ++i) {
      TListColumn* column = columns->Items(i);
      header()->resizeSection(i, column->Width());
      headerItem()->setTextAlignment(i, ToQtAlignment(column->Alignment()));
    }
    setHeaderHidden(!report || !control_->showColumnHeaders_);
    header()->setSectionsClickable(control_->columnClick_);
    for (TListItem* item : control_->items_->items_) SyncRow(item);
  }

  // The map entry goes in before SyncRow, which finds the row through rows_ and would otherwise
  // return without filling it.
  void InsertRow(TListItem* Item, int Index) {
    TWidgetUpdate guard(control_->Peer());
    auto* row = new QTreeWidgetItem();
    row->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(Item)));
    rows_[Item] = row;
    insertTopLevelItem(Index, row);
    SyncRow(Item);
  }

  void RemoveRow(TListItem* Item) {
    TWidgetUpdate guard(control_->Peer());
    auto it = rows_.find(Item);
    if (it == rows_.end()) return;
    delete it->second;
    rows_.erase(it);
  }

  void RemoveAllRows() {
    TWidgetUpdate guard(control_->Peer());
    rows_.clear();
    clear();
  }

  // Column 0 is the caption and column i shows sub-item i - 1. With 3 columns and a single
  // sub-item "a", column 1 gets "a" and column 2 an empty string, which also wipes text left from
  // a removed sub-item.
  void SyncRow(TListItem* Item) {
    QTreeWidgetItem* row = RowOf(Item);
    if (!row) return;
    TWidgetUpdate guard(control_->Peer());
    TListColumns* columns = control_->columns_.get();
    bool report = control_->viewStyle_ == vsReport;
    row->setText(0, ToQ(Item->Caption()));
    row->setIcon(0, ImageListIcon(control_->smallImages_, Item->ImageIndex()));
    int count = columnCount();
    for (int i = 1; i < count; ++i) {
      int sub = i - 1;
      row->setText(i, report && sub < Item->SubItems()->Count() ? ToQ(Item->SubItems()->Get(sub))
                                                                : QString());
    }
    for (int i = 0; i < count && report && i < columns->Count(); ++i)
      row->setTextAlignment(i, ToQtAlignment(columns->Items(i)->Alignment()));
    if (row->isSelected() != Item->Selected()) row->setSelected(Item->Selected());
  }

  void SyncSelection(TListItem* Item) {
    QTreeWidgetItem* row = RowOf(Item);
    if (!row) return;
    TWidgetUpdate guard(control_->Peer());
    row->setSelected(Item->Selected());
  }

  void SyncFocus(TListItem* Item) {
    TWidgetUpdate guard(control_->Peer());
    QTreeWidgetItem* row = Item ? RowOf(Item) : nullptr;
    // NoUpdate moves the current row without selecting it, because focus and selection are
    // separate flags on the items. A null row clears the current one.
    setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
  }

  // The rows in the items' order (after sorting).
  void SyncOrder() {
    // Taking a row out doesn't delete it, so the pointers in rows_ stay valid while the rows are
    // put back in item order. Selection and current row are lost on the way and are restored from
    // the items' flags at the end.
    TWidgetUpdate guard(control_->Peer());
    while (topLevelItemCount() > 0) takeTopLevelItem(topLevelItemCount() - 1);
    QList<QTreeWidgetItem*> rows;
    for (TListItem* item : control_->items_->items_)
      if (QTreeWidgetItem* row = RowOf(item)) rows << row;
    addTopLevelItems(rows);
    for (TListItem* item : control_->items_->items_) SyncRow(item);
    if (TListItem* focused = control_->ItemFocused()) SyncFocus(focused);
  }

  // Changes only the inactive colour group. Hiding gives selected rows the plain background and
  // text colours; showing copies the active highlight, which also undoes an earlier hide because
  // the active group is not altered here.
  void SyncSelectionLook() {
    TWidgetUpdate guard(control_->Peer());
    QPalette pal = palette();
    if (control_->hideSelection_) {
      pal.setColor(QPalette::Inactive, QPalette::Highlight,
                   pal.color(QPalette::Inactive, QPalette::Base));
      pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   pal.color(QPalette::Inactive, QPalette::Text));
    } else {
      pal.setColor(QPalette::Inactive, QPalette::Highlight,
                   pal.color(QPalette::Active, QPalette::Highlight));
      pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   pal.color(QPalette::Active, QPalette::HighlightedText));
    }
    setPalette(pal);
  }

 private:
  // Compares each item's flag with its row to find what the user changed. The flags are all
  // written before the first event, so handlers start from the final state, and deselections are
  // reported first: clicking from A to B gives SelectionChanged(A), then SelectionChanged(B).
  void SelectionFromWidget() {
    if (Updating()) return;
    std::vector<TListItem*> deselected, selected;
    for (TListItem* item : control_->items_->items_) {
      QTreeWidgetItem* row = RowOf(item);
      bool now = row && row->isSelected();
      if (now == item->selected_) continue;
      item->selected_ = now;
      (now ? selected : deselected).push_back(item);
    }
    TCustomListView* c = control_;
    for (TListItem* item : deselected) GuardedCall(c, [c, item] { c->SelectionChanged(item); });
    for (TListItem* item : selected) GuardedCall(c, [c, item] { c->SelectionChanged(item); });
  }

  void FocusFromWidget(QTreeWidgetItem* Current) {
    if (Updating()) return;
    TListItem* focused = ItemOf(Current);
    for (TListItem* item : control_->items_->items_) item->focused_ = item == focused;
  }

  TCustomListView* control_;
  // Pointers only: the tree owns the rows, so an entry must go whenever its row is deleted.
  std::unordered_map<const TListItem*, QTreeWidgetItem*> rows_;
};

// ---- TListColumn ----------------------------------------------------------------------------

TListColumn::TListColumn(TCollection* Collection) : TCollectionItem(Collection) {}

void TListColumn::SetCaption(const std::string& Value) {
  if (caption_ == Value) return;
  caption_ = Value;
  Changed(false);
}

void TListColumn::SetWidth(int Value) {
  if (width_ == Value) return;
  width_ = std::max(0, Value);
  Changed(false);
}

void TListColumn::SetAlignment(TAlignment Value) {
  if (alignment_ == Value) return;
  alignment_ = Value;
  Changed(false);
}

void TListColumns::Update(TCollectionItem*) {
  if (TListViewWidget* w = owner_->View()) w->SyncColumns();
}

// ---- TListItem ------------------------------------------------------------------------------

TListItem::TListItem(TListItems* Owner)
    : owner_(Owner), subItems_(std::make_unique<rtl::TStringList>()) {
  subItems_->OnChange = [this](TObject*) { SubItemsChanged(); };
}

TListItem::~TListItem() {
  // Detached first so that the string list's own teardown can't call SubItemsChanged on an item
  // that is going away.
  subItems_->OnChange = nullptr;
  // An item deleted directly takes itself out of the list here, without OnDeletion. TListItems
  // sets deleting_ before it deletes an item and looks after the list itself.
  if (!deleting_ && owner_) owner_->Remove(this);
}

TCustomListView* TListItem::ListView() const { return owner_->Owner(); }

int TListItem::Index() const { return owner_->IndexOf(this); }

// The row gets the new text before any sort, and a sort follows only for a sort type that uses
// text.
void TListItem::SetCaption(const std::string& Value) {
  if (caption_ == Value) return;
  caption_ = Value;
  ListView()->ItemTextChanged(this, ctText);
  ListView()->SortIfNeeded(true);
}

void TListItem::SubItemsChanged() { ListView()->ItemTextChanged(this, ctText); }

void TListItem::SetImageIndex(int Value) {
  if (imageIndex_ == Value) return;
  imageIndex_ = Value;
  ListView()->ItemTextChanged(this, ctImage);
}

void TListItem::SetData(void* Value) {
  if (data_ == Value) return;
  data_ = Value;
  ListView()->SortIfNeeded(false);
}

// In single selection the old item is deselected first through its own SetSelected, events
// included. Going from A to B, A's handlers run while neither is selected; then B's flag, row and
// event follow in that order.
void TListItem::SetSelected(bool Value) {
  if (selected_ == Value) return;
  TCustomListView* view = ListView();
  if (Value && !view->multiSelect_) {
    // One selected row at a time: the previous one is deselected first.
    for (TListItem* other : owner_->items_)
      if (other != this && other->selected_) other->SetSelected(false);
  }
  selected_ = Value;
  if (TListViewWidget* w = view->View()) w->SyncSelection(this);
  view->SelectionChanged(this);
}

void TListItem::SetFocused(bool Value) {
  if (focused_ == Value) return;
  for (TListItem* other : owner_->items_) other->focused_ = false;
  focused_ = Value;
  if (TListViewWidget* w = ListView()->View()) w->SyncFocus(Value ? this : nullptr);
}

void TListItem::MakeVisible(bool) {
  TListViewWidget* w = ListView()->View();
  if (QTreeWidgetItem* row = w ? w->RowOf(this) : nullptr) w->scrollToItem(row);
}

// Qt measures the row within the viewport, so the viewport's offset inside the widget is added.
// QRect's right() and bottom() are the last pixels inside, hence the + 1: left 0 and width 100
// give right() 99 and a result of 100. Without a row the rectangle is empty.
TRect TListItem::DisplayRect() const {
  TListViewWidget* w = ListView()->View();
  QTreeWidgetItem* row = w ? w->RowOf(this) : nullptr;
  if (!row) return {};
  QRect r = w->visualItemRect(row);
  if (r.isEmpty()) return {};
  QPoint origin = w->viewport()->mapTo(w, QPoint(0, 0));
  r.translate(origin);
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void TListItem::Delete() {
  int index = Index();
  if (index >= 0) owner_->Delete(index);
}

// ---- TListItems -----------------------------------------------------------------------------

TListItems::TListItems(TCustomListView* Owner) : owner_(Owner) {}

// deleting_ stops each item's destructor from calling Remove, which would change items_ during
// this loop. OnDeletion is not raised here.
TListItems::~TListItems() {
  for (TListItem* item : items_) {
    item->deleting_ = true;
    delete item;
  }
}

TListItem* TListItems::Item(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return items_[static_cast<std::size_t>(Index)];
}

TListItem* TListItems::Add() { return InsertNew(Count()); }

TListItem* TListItems::Insert(int Index) {
  if (Index < 0 || Index > Count()) IndexError(Index);
  return InsertNew(Index);
}

// The item enters items_ before its row is made, and OnInsert comes last, when the item has an
// index and a row but no caption yet.
TListItem* TListItems::InsertNew(int Index) {
  auto* item = new TListItem(this);
  items_.insert(items_.begin() + Index, item);
  if (TListViewWidget* w = owner_->View()) w->InsertRow(item, Index);
  owner_->InsertItem(item);
  return item;
}

// OnDeletion runs first, while the item is still listed and readable. deleting_ is set before the
// delete so that the destructor doesn't call Remove a second time.
void TListItems::Delete(int Index) {
  TListItem* item = Item(Index);
  owner_->Delete(item);
  item->deleting_ = true;
  Remove(item);
  delete item;
}

void TListItems::Remove(TListItem* Item) {
  if (TListViewWidget* w = owner_->View()) w->RemoveRow(Item);
  items_.erase(std::remove(items_.begin(), items_.end(), Item), items_.end());
}

// Goes through Delete, so each item raises OnDeletion, and works from the end so that the
// remaining items keep their indexes.
void TListItems::Clear() {
  BeginUpdate();
  while (!items_.empty()) Delete(Count() - 1);
  EndUpdate();
}

int TListItems::IndexOf(const TListItem* Item) const {
  auto it = std::find(items_.begin(), items_.end(), Item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TListItems::BeginUpdate() {
  if (updateCount_++ == 0)
    if (TListViewWidget* w = owner_->View()) w->setUpdatesEnabled(false);
}

// After two BeginUpdate calls only the second EndUpdate gets past the count; one without a
// matching BeginUpdate is ignored. A sort put off meanwhile runs before painting resumes, so the
// unsorted order is not painted.
void TListItems::EndUpdate() {
  if (updateCount_ == 0 || --updateCount_ > 0) return;
  if (owner_->sortPending_) {
    owner_->sortPending_ = false;
    owner_->AlphaSort();
  }
  if (TListViewWidget* w = owner_->View()) w->setUpdatesEnabled(true);
}

// ---- TCustomListView ------------------------------------------------------------------------

TCustomListView::TCustomListView(TComponent* AOwner)
    : TWinControl(AOwner),
      columns_(std::make_unique<TListColumns>(this)),
      items_(std::make_unique<TListItems>(this)) {
  SetBounds(0, 0, 250, 150);
  SetColor(clWindow);
  SetTabStop(true);
  TControlStyle style = ControlStyle();
  style.Exclude(csClickEvents);
  SetControlStyle(style);
}

TCustomListView::~TCustomListView() {
  // Rows go before the widget so that nothing is mirrored into a dying widget.
  items_.reset();
  if (smallImages_) smallImages_->RemoveFreeNotification(this);
}

// Null until the widget exists, which is why callers test the result.
TListViewWidget* TCustomListView::View() const {
  return Peer() ? dynamic_cast<TListViewWidget*>(Peer()->Widget()) : nullptr;
}

void TCustomListView::SetViewStyle(TViewStyle Value) {
  if (viewStyle_ == Value) return;
  viewStyle_ = Value;
  if (TListViewWidget* w = View()) w->SyncColumns();
}

// The list isn't owned. The free notification lets Notification call back here with null when the
// list is destroyed, so SyncRow isn't left with a stale pointer.
void TCustomListView::SetSmallImages(TImageList* Value) {
  if (smallImages_ == Value) return;
  if (smallImages_) smallImages_->RemoveFreeNotification(this);
  smallImages_ = Value;
  if (smallImages_) smallImages_->FreeNotification(this);
  if (TListViewWidget* w = View())
    for (TListItem* item : items_->items_) w->SyncRow(item);
}

void TCustomListView::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == smallImages_) SetSmallImages(nullptr);
}

// Turning it off keeps the first selected item in list order and deselects the others with their
// events: with items 1, 3 and 4 selected, only 1 stays. The widget's mode changes after that.
void TCustomListView::SetMultiSelect(bool Value) {
  if (multiSelect_ == Value) return;
  multiSelect_ = Value;
  if (!Value) {
    bool first = true;
    for (TListItem* item : items_->items_)
      if (item->selected_) {
        if (!first) item->SetSelected(false);
        first = false;
      }
  }
  if (TListViewWidget* w = View()) {
    TWidgetUpdate guard(Peer());
    w->setSelectionMode(Value ? QAbstractItemView::ExtendedSelection
                              : QAbstractItemView::SingleSelection);
  }
}

void TCustomListView::SetRowSelect(bool Value) {
  rowSelect_ = Value;
  if (TListViewWidget* w = View()) w->setAllColumnsShowFocus(Value);
}

void TCustomListView::SetHideSelection(bool Value) {
  hideSelection_ = Value;
  if (TListViewWidget* w = View()) w->SyncSelectionLook();
}

void TCustomListView::SetColumnClick(bool Value) {
  columnClick_ = Value;
  if (TListViewWidget* w = View()) w->header()->setSectionsClickable(Value);
}

void TCustomListView::SetShowColumnHeaders(bool Value) {
  showColumnHeaders_ = Value;
  if (TListViewWidget* w = View()) w->SyncColumns();
}

void TCustomListView::SetBorderStyle(TBorderStyle Value) {
  borderStyle_ = Value;
  if (TListViewWidget* w = View())
    w->setFrameStyle(Value == bsNone ? QFrame::NoFrame : QFrame::Panel | QFrame::Sunken);
}

TListItem* TCustomListView::Selected() const {
  for (TListItem* item : items_->items_)
    if (item->selected_) return item;
  return nullptr;
}

// Leaves Value as the only selected item even in multi-select, and focuses it. Null just clears
// the selection.
void TCustomListView::SetSelected(TListItem* Value) {
  for (TListItem* item : items_->items_)
    if (item != Value && item->selected_) item->SetSelected(false);
  if (Value) {
    Value->SetSelected(true);
    Value->SetFocused(true);
  }
}

int TCustomListView::SelCount() const {
  return static_cast<int>(std::count_if(items_->items_.begin(), items_->items_.end(),
                                        [](const TListItem* i) { return i->selected_; }));
}

// Searches after Start, or from the top when Start is null or not listed, since IndexOf's -1 plus
// 1 gives 0. Start at index 2 means looking from 3 on. If both states are asked for, both must
// hold; an empty set accepts the next item.
TListItem* TCustomListView::GetNextItem(TListItem* Start, TItemStates States) const {
  int from = Start ? items_->IndexOf(Start) + 1 : 0;
  for (int i = from; i < items_->Count(); ++i) {
    TListItem* item = items_->Item(i);
    if (States.Contains(isSelected) && !item->selected_) continue;
    if (States.Contains(isFocused) && !item->focused_) continue;
    return item;
  }
  return nullptr;
}

TListItem* TCustomListView::ItemFocused() const {
  for (TListItem* item : items_->items_)
    if (item->focused_) return item;
  return nullptr;
}

void TCustomListView::SetItemFocused(TListItem* Value) {
  if (Value)
    Value->SetFocused(true);
  else if (TListItem* focused = ItemFocused())
    focused->SetFocused(false);
}

void TCustomListView::ClearSelection() {
  for (TListItem* item : items_->items_)
    if (item->selected_) item->SetSelected(false);
}

void TCustomListView::SelectAll() {
  if (!multiSelect_) return;
  for (TListItem* item : items_->items_) item->SetSelected(true);
}

void TCustomListView::SelectionChanged(TListItem* Item) {
  Change(Item, ctState);
  if (OnSelectItem) OnSelectItem(this, Item, Item->selected_);
}

void TCustomListView::ItemTextChanged(TListItem* Item, TItemChange What) {
  if (TListViewWidget* w = View()) w->SyncRow(Item);
  Change(Item, What);
}

void TCustomListView::Change(TListItem* Item, TItemChange Change) {
  if (OnChange) OnChange(this, Item, Change);
}

void TCustomListView::InsertItem(TListItem* Item) {
  if (OnInsert) OnInsert(this, Item);
}

void TCustomListView::Delete(TListItem* Item) {
  if (OnDeletion) OnDeletion(this, Item);
}

void TCustomListView::ColClick(TListColumn* Column) {
  if (OnColumnClick) OnColumnClick(this, Column);
}

void TCustomListView::SetSortType(TSortType Value) {
  if (sortType_ == Value) return;
  sortType_ = Value;
  if (Value != stNone) AlphaSort();
}

// A caption change matters to stText and stBoth, a data change to stData and stBoth. During
// BeginUpdate the sort is only noted, so filling a list sorts once instead of once per caption.
void TCustomListView::SortIfNeeded(bool TextChanged) {
  bool wanted = TextChanged ? (sortType_ == stText || sortType_ == stBoth)
                            : (sortType_ == stData || sortType_ == stBoth);
  if (!wanted) return;
  if (items_->updateCount_ > 0)
    sortPending_ = true;
  else
    AlphaSort();
}

int TCustomListView::CompareItems(TListItem* A, TListItem* B) const {
  return rtl::AnsiCompareStr(A->caption_, B->caption_);
}

bool TCustomListView::AlphaSort() { return CustomSort(nullptr, 0); }

// Compare is used if given, then OnCompare, then the captions. A negative result puts a before b;
// OnCompare's result starts at 0, so a handler that leaves it alone calls the two equal. Equal
// items keep their order because the sort is stable. The comparison must be consistent, as
// std::stable_sort needs a strict weak ordering. True is returned whether or not anything moved.
bool TCustomListView::CustomSort(const TLVCompare& Compare, int Data) {
  auto compare = [&](TListItem* a, TListItem* b) {
    int result = 0;
    if (Compare)
      result = Compare(a, b, Data);
    else if (OnCompare)
      OnCompare(this, a, b, Data, result);
    else
      result = CompareItems(a, b);
    return result < 0;
  };
  std::stable_sort(items_->items_.begin(), items_->items_.end(), compare);
  if (TListViewWidget* w = View()) w->SyncOrder();
  return true;
}

// X and Y count from the widget's corner, while itemAt wants viewport coordinates. A point over
// the header or frame lies outside the viewport and gives null, as does the space below the last
// row.
TListItem* TCustomListView::GetItemAt(int X, int Y) const {
  TListViewWidget* w = View();
  if (!w) return nullptr;
  QPoint p = w->viewport()->mapFrom(w, QPoint(X, Y));
  if (!w->viewport()->rect().contains(p)) return nullptr;
  return w->ItemOf(w->itemAt(p));
}

// Without a widget the first item counts as the top. Otherwise it is the row just inside the
// viewport's top left corner, or null if no row is there.
TListItem* TCustomListView::TopItem() const {
  TListViewWidget* w = View();
  if (!w) return items_->Count() > 0 ? items_->Item(0) : nullptr;
  return w->ItemOf(w->itemAt(QPoint(1, 1)));
}

// How many whole rows fit, not how many there are: a viewport height of 100 with rows of 17 gives
// 5. The first row can stand for all because uniform row heights are on.
int TCustomListView::VisibleRowCount() const {
  TListViewWidget* w = View();
  if (!w || items_->Count() == 0) return 0;
  int rowHeight = w->visualItemRect(w->topLevelItem(0)).height();
  return rowHeight > 0 ? w->viewport()->height() / rowHeight : 0;
}

void TCustomListView::CreateWidget(TWidgetPeer& Peer) {
  auto* w = new TListViewWidget(this, Peer.ParentWidget());
  Peer.Attach(w);
  Peer.Watch(w->viewport());
  Peer.Watch(w->header()->viewport());
}

// Columns come before rows because SyncRow fills as many cells as there are columns, and focus
// comes last because it needs the rows. The inner block ends its guard early; the Sync methods
// take their own.
void TCustomListView::InitializeWidget() {
  TWinControl::InitializeWidget();
  TListViewWidget* w = View();
  if (!w) return;
  {
    TWidgetUpdate guard(Peer());
    w->setSelectionMode(multiSelect_ ? QAbstractItemView::ExtendedSelection
                                     : QAbstractItemView::SingleSelection);
    w->setAllColumnsShowFocus(rowSelect_);
    w->setFrameStyle(borderStyle_ == bsNone ? QFrame::NoFrame : QFrame::Panel | QFrame::Sunken);
  }
  w->SyncSelectionLook();
  w->SyncColumns();
  w->RemoveAllRows();
  for (int i = 0; i < items_->Count(); ++i) w->InsertRow(items_->Item(i), i);
  if (TListItem* focused = ItemFocused()) w->SyncFocus(focused);
}

void TCustomListView::ColorChanged() {
  TWinControl::ColorChanged();
  if (TListViewWidget* w = View()) {
    TWidgetUpdate guard(Peer());
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, ToQColor(Color()));
    w->setPalette(pal);
  }
}

TListView::TListView(TComponent* AOwner) : TCustomListView(AOwner) {}

}  // namespace vcl

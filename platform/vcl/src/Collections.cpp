/*
 * Keeps an ordered list of items that it owns and reports changes to it. Items join and leave
 * through InsertItem and RemoveItem, which keep the list and the item's back pointer in step.
 * Reports pass through the BeginUpdate/EndUpdate count, so a batch ends in one Update(nullptr).
 * Deleting an item takes it out of its collection; deleting the collection deletes its items.
 */
#include "vcl/Collections.h"

#include <algorithm>

#include "rtl/Strings.h"

namespace vcl {

RTL_DEFINE_CLASS(TCollectionItem, TPersistent)
RTL_DEFINE_ABSTRACT_CLASS(TCollection, TPersistent)

namespace {
[[noreturn]] void IndexError(int Index) {
  throw rtl::Exception("List index out of bounds (" + rtl::IntToStr(Index) + ")");
}
}  // namespace

// ---- TCollectionItem ------------------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

TCollectionItem::~TCollectionItem() {
  // The collection's destructor is iterating over items_, so an item must not erase itself from it
  // then.
  if (collection_ && !collection_->destroying_) collection_->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (Value == collection_) return;
  if (collection_) collection_->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!collection_) return -1;
  const auto& items = collection_->items_;
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int Value) {
  if (!collection_) return;
  auto& items = collection_->items_;
  int current = Index();
  Value = std::clamp(Value, 0, static_cast<int>(items.size()) - 1);
  if (Value == current) return;
  items.erase(items.begin() + current);
  // Value is the final position: moving A to 2 in [A, B, C] leaves [B, C], and inserting at 2
  // gives [B, C, A].
  items.insert(items.begin() + Value, this);
  Changed(true);
}

std::string TCollectionItem::DisplayName() const { return ClassName(); }

void TCollectionItem::Changed(bool AllItems) {
  if (!collection_ || collection_->updateCount_ > 0) return;
  collection_->Update(AllItems ? nullptr : this);
}

// ---- TCollection ----------------------------------------------------------------------------

TCollection::~TCollection() {
  destroying_ = true;
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) delete *it;
  items_.clear();
}

TCollectionItem* TCollection::Add() {
  BeginUpdate();
  TCollectionItem* item = nullptr;
  try {
    item = CreateItem();
    if (item->collection_ != this) item->SetCollection(this);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  return item;
}

TCollectionItem* TCollection::Insert(int Index) {
  // Add closes its own batch, so outside an outer one Update runs for the append and again after
  // the move.
  TCollectionItem* item = Add();
  BeginUpdate();
  item->SetIndex(Index);
  EndUpdate();
  return item;
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return items_[static_cast<std::size_t>(Index)];
}

void TCollection::Delete(int Index) { delete Items(Index); }

void TCollection::Clear() {
  if (items_.empty()) return;
  // Each deleted item removes itself from items_, which is what ends the loop.
  BeginUpdate();
  while (!items_.empty()) delete items_.back();
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int ID) const {
  for (TCollectionItem* item : items_)
    if (item->id_ == ID) return item;
  return nullptr;
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate() {
  // A surplus EndUpdate is ignored, so the count never drops below zero.
  if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::InsertItem(TCollectionItem* Item) {
  items_.push_back(Item);
  Item->collection_ = this;
  // IDs are not reused: an item that leaves and joins again gets a new one.
  Item->id_ = nextID_++;
  Notify(Item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  // The item is still in the list, with its collection set, when this notice goes out.
  Notify(Item, cnExtracting);
  items_.erase(std::remove(items_.begin(), items_.end(), Item), items_.end());
  Item->collection_ = nullptr;
  Changed();
}

void TCollection::Changed() {
  if (updateCount_ == 0 && !destroying_) Update(nullptr);
}

}  // namespace vcl

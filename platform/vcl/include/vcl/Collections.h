#pragma once
// Collections of the original class library: an owning list of items of one class, each with a
// stable identifier (ID) that survives reordering and deletions of other items. Status bar panels,
// header sections and list view columns are collections; their owner hears every change through
// Update so it can mirror the items to its widget.

#include <vector>

#include "vcl/Classes.h"

namespace vcl {

class TCollection;

class TCollectionItem : public TPersistent {
  RTL_DECLARE_CLASS(TCollectionItem)
 public:
  // Joins the collection (as its last item) when one is given.
  explicit TCollectionItem(TCollection* Collection = nullptr);
  // Leaves the collection; deleting an item is the way to remove it.
  ~TCollectionItem() override;
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;

  TCollection* Collection() const { return collection_; }
  // Moves the item to another collection (nullptr: to none; the caller then owns it).
  void SetCollection(TCollection* Value);
  // Unique within the collection for its whole life; 0, 1, 2... in order of creation.
  int ID() const { return id_; }
  int Index() const;  // position in the collection, -1 without one
  void SetIndex(int Value);
  virtual std::string DisplayName() const;

 protected:
  // Tells the collection (and through it the owner) that this item changed; AllItems when the
  // change moves other items too (a width).
  void Changed(bool AllItems);

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  int id_ = -1;
};

enum TCollectionNotification { cnAdded, cnExtracting };

class TCollection : public TPersistent {
  RTL_DECLARE_CLASS(TCollection)
 public:
  TCollection() = default;
  ~TCollection() override;  // deletes the items
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // A new item of the collection's class at the end.
  TCollectionItem* Add();
  TCollectionItem* Insert(int Index);
  // Raises rtl::Exception "List index out of bounds (i)" for a wrong index.
  TCollectionItem* Items(int Index) const;
  void Delete(int Index);  // deletes the item
  void Clear();
  TCollectionItem* FindItemID(int ID) const;  // nullptr when no item has it
  int NextID() const { return nextID_; }

  // Changes between BeginUpdate and EndUpdate are reported once, at the end, as a change of all.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

 protected:
  // A new item of the collection's class; its constructor joins it to this collection.
  virtual TCollectionItem* CreateItem() = 0;
  // One item changed (Item), or the whole collection (nullptr).
  virtual void Update(TCollectionItem* Item);
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  void Changed();
  std::vector<TCollectionItem*> items_;  // owned
  int nextID_ = 0;
  int updateCount_ = 0;
  bool destroying_ = false;
};

}  // namespace vcl

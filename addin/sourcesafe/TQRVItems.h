#pragma once
// A file list: an owning, ordered list of items with at most one entry per SourceSafe path
// (compared without regard to case). An item added for a path that is listed already replaces that
// entry in its place; items without a SourceSafe path are always appended.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "rtl/ClassInfo.h"

namespace qrv {

class TQRVItem;

class TQRVItems : public rtl::TObject {
  RTL_DECLARE_CLASS(TQRVItems)
 public:
  TQRVItems();
  ~TQRVItems() override;
  TQRVItems(const TQRVItems&) = delete;
  TQRVItems& operator=(const TQRVItems&) = delete;

  virtual TQRVItem* GetItem(int index) const;
  virtual int Count() const;
  // Empties the list, then adds a copy of each of the other list's items in order; an absent list
  // leaves this one empty.
  virtual void Assign(const TQRVItems* list);
  // Adds a copy (made through the main factory); the entry's index, or -1 for an absent item.
  virtual int AddCopy(const TQRVItem* item);
  // Takes the item over; the entry's index, or -1 for an absent item.
  virtual int Add(std::unique_ptr<TQRVItem> item);
  // Frees the entry's item.
  virtual void Delete(int index);
  // Deletes every entry, the last first.
  virtual void Clear();
  // The first index whose SourceSafe path equals the path without regard to case, or -1.
  int IndexOfSpec(const std::string& path) const;

 private:
  // The position of an entry; the list is short-lived and indexes shift on Delete, so this scans
  // pointers rather than keeping positions.
  int IndexOfItem(const TQRVItem* item) const;

  std::vector<std::unique_ptr<TQRVItem>> items_;
  // The entries with a SourceSafe path by the path's case-folded code points: a look-up per added
  // item instead of a comparison with every entry. An item's path never changes once made.
  std::unordered_map<std::u32string, const TQRVItem*> bySpec_;
};

}  // namespace qrv

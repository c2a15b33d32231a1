#pragma once
// Answers of the look-ups the editor makes on every paint (an item by its path or id, whether it
// is checked out), kept while no process has committed a change to the database since they were
// read.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "Sqlite.h"
#include "sourcesafe/Engine.h"

namespace sourcesafe {

class TLookupCache {
 public:
  // Whether answers may be kept and used now; forgets them when a change was committed since.
  // Call before reading what is to be stored, so that what is stored is never older than the
  // count it is kept under.
  bool Sync(TSqlite& db) {
    const std::optional<std::uint64_t> stamp = db.CommittedStamp();
    if (!stamp || *stamp != stamp_ || Size() > kMaxEntries) Clear();
    if (stamp) stamp_ = *stamp;
    return stamp.has_value();
  }

  const std::optional<TItemInfo>* Item(const std::string& spec, bool deleted) const {
    const auto it = items_.find({spec, deleted});
    return it == items_.end() ? nullptr : &it->second;
  }
  void KeepItem(const std::string& spec, bool deleted, const std::optional<TItemInfo>& item) {
    items_.insert_or_assign({spec, deleted}, item);
  }

  const TItemInfo* ItemById(TItemId id) const {
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &it->second;
  }
  void KeepItemById(const TItemInfo& item) { byId_.insert_or_assign(item.id, item); }
  // Whether more answers may be kept before the next Sync would drop them all for their number.
  bool HasRoom() const { return Size() < kMaxEntries; }

  const TCheckoutStatus* Checkout(TItemId id) const {
    const auto it = checkouts_.find(id);
    return it == checkouts_.end() ? nullptr : &it->second;
  }
  void KeepCheckout(TItemId id, TCheckoutStatus status) { checkouts_.insert_or_assign(id, status); }
  // The local path of an item for this user (LocalSpec).
  const std::string* LocalSpec(TItemId id) const {
    const auto it = localSpecs_.find(id);
    return it == localSpecs_.end() ? nullptr : &it->second;
  }
  void KeepLocalSpec(TItemId id, const std::string& local) {
    localSpecs_.insert_or_assign(id, local);
  }

 private:
  static constexpr std::size_t kMaxEntries = 1 << 16;
  std::size_t Size() const {
    return items_.size() + byId_.size() + checkouts_.size() + localSpecs_.size();
  }
  void Clear() {
    items_.clear();
    byId_.clear();
    checkouts_.clear();
    localSpecs_.clear();
  }
  std::uint64_t stamp_ = 0;
  std::map<std::pair<std::string, bool>, std::optional<TItemInfo>> items_;  // by spec, deleted
  std::unordered_map<TItemId, TItemInfo> byId_;
  std::unordered_map<TItemId, TCheckoutStatus> checkouts_;
  std::unordered_map<TItemId, std::string> localSpecs_;
};

}  // namespace sourcesafe

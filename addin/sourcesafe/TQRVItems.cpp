/*
 * Keeps the items in a vector that owns them and sets their order, with a hash map from folded
 * SourceSafe path to item pointer for quick duplicate checks. Add and Delete have to change both
 * together. Assign and AddCopy go through the factory and then Add, so copies follow the same
 * replacement rule.
 */
#include "addin/sourcesafe/TQRVItems.h"

#include "addin/core/EAssertionFailed.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "rtl/Strings.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVItems, rtl::TObject)

namespace {
void CheckIndex(int index, int count) {
  QRVAssert(index >= 0 && index < count, "List index out of bounds (" + rtl::IntToStr(index) + ")");
}

// Equal for two paths exactly when AnsiSameText says they are the same.
std::u32string FoldedSpec(std::string_view spec) {
  // Folds code point by code point, not byte by byte, so "/App/Main.pas" and "/app/main.pas" give
  // the same key.
  std::u32string folded;
  folded.reserve(spec.size());
  for (std::size_t i = 0; i < spec.size();) {
    const rtl::TUtf8Char ch = rtl::DecodeUtf8(spec, i);
    folded.push_back(rtl::UnicodeLower(ch.code));
    i += ch.length;
  }
  return folded;
}
}  // namespace

TQRVItems::TQRVItems() = default;

TQRVItems::~TQRVItems() = default;

TQRVItem* TQRVItems::GetItem(int index) const {
  CheckIndex(index, Count());
  return items_[static_cast<std::size_t>(index)].get();
}

int TQRVItems::Count() const { return static_cast<int>(items_.size()); }

void TQRVItems::Assign(const TQRVItems* list) {
  Clear();
  if (!list) return;
  for (int i = 0; i < list->Count(); ++i) AddCopy(list->GetItem(i));
}

int TQRVItems::AddCopy(const TQRVItem* item) {
  if (!item) return -1;
  return Add(QRVFactory()->CreateItemCopy(*item));
}

int TQRVItems::Add(std::unique_ptr<TQRVItem> item) {
  if (!item) return -1;
  const std::string spec = item->GetSpec();
  if (spec.empty()) {
    items_.push_back(std::move(item));
    return Count() - 1;
  }
  // The raw pointer stays valid when the unique_ptr is moved into the vector below.
  auto [entry, added] = bySpec_.try_emplace(FoldedSpec(spec), item.get());
  if (added) {
    items_.push_back(std::move(item));
    return Count() - 1;
  }
  const int index = IndexOfItem(entry->second);
  // The map is pointed at the new item before the next line frees the old one. With "/a" and "/b"
  // listed, adding "/A" replaces entry 0 and returns 0; the count stays 2.
  entry->second = item.get();
  items_[static_cast<std::size_t>(index)] = std::move(item);
  return index;
}

void TQRVItems::Delete(int index) {
  CheckIndex(index, Count());
  const std::string spec = items_[static_cast<std::size_t>(index)]->GetSpec();
  // The path is needed to find the map entry, so this comes before the item is freed.
  if (!spec.empty()) bySpec_.erase(FoldedSpec(spec));
  items_.erase(items_.begin() + index);
}

void TQRVItems::Clear() {
  // Going backwards means no remaining entry has to shift.
  for (int i = Count() - 1; i >= 0; --i) Delete(i);
}

int TQRVItems::IndexOfSpec(const std::string& path) const {
  if (path.empty()) {
    // Items without a path are not in the map, so they are found by scanning.
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i]->GetSpec().empty()) return static_cast<int>(i);
    return -1;
  }
  const auto entry = bySpec_.find(FoldedSpec(path));
  return entry == bySpec_.end() ? -1 : IndexOfItem(entry->second);
}

int TQRVItems::IndexOfItem(const TQRVItem* item) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<int>(i);
  return -1;
}

}  // namespace qrv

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
  const int index = spec.empty() ? -1 : IndexOfSpec(spec);
  if (index < 0) {
    items_.push_back(std::move(item));
    return Count() - 1;
  }
  items_[static_cast<std::size_t>(index)] = std::move(item);
  return index;
}

void TQRVItems::Delete(int index) {
  CheckIndex(index, Count());
  items_.erase(items_.begin() + index);
}

void TQRVItems::Clear() {
  for (int i = Count() - 1; i >= 0; --i) Delete(i);
}

int TQRVItems::IndexOfSpec(const std::string& path) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (rtl::AnsiSameText(items_[i]->GetSpec(), path)) return static_cast<int>(i);
  return -1;
}

}  // namespace qrv

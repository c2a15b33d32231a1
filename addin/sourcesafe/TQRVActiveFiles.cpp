/*
 * Follows the editor's current file by comparing its name with the local path of the remembered
 * item, and makes and adds a new item when they differ. The list owns the items while current_
 * merely points into it, so each way of removing an entry must clear that pointer before the base
 * class acts.
 */
#include "addin/sourcesafe/TQRVActiveFiles.h"

#include <string>

#include "addin/core/EAssertionFailed.h"
#include "addin/sourcesafe/TQRVActiveProjects.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TQRVActiveFiles, TQRVItems)

TQRVActiveFiles::TQRVActiveFiles(ota::TIToolServices* toolServices,
                                 TQRVActiveProjects* activeProjects)
    : toolServices_(toolServices), activeProjects_(activeProjects) {}

int TQRVActiveFiles::Add(std::unique_ptr<TQRVItem> item) {
  // Items with an empty SourceSafe path skip the search, as such a path does not identify an entry
  // to replace.
  if (item && current_ && !item->GetSpec().empty()) {
    const int replaced = IndexOfSpec(item->GetSpec());
    if (replaced >= 0 && GetItem(replaced) == current_) current_ = nullptr;
  }
  return TQRVItems::Add(std::move(item));
}

void TQRVActiveFiles::Delete(int index) {
  if (GetItem(index) == current_) current_ = nullptr;
  TQRVItems::Delete(index);
}

void TQRVActiveFiles::Clear() {
  current_ = nullptr;
  TQRVItems::Clear();
}

TQRVItem* TQRVActiveFiles::GetCurrentItem() {
  const std::string name = toolServices_ ? toolServices_->GetCurrentFile() : std::string();
  if (!current_ || name != current_->GetLocalSpec()) {
    // Cleared first, so that with no file open the result is nullptr and not the previous file's
    // item.
    current_ = nullptr;
    if (!name.empty()) {
      TQRVProject* project = activeProjects_ ? activeProjects_->GetCurrentProject() : nullptr;
      const int index = Add(QRVFactory()->CreateItemFromFile(name, project));
      QRVAssert(index != -1, "FileIndex is -1");
      current_ = GetItem(index);
    }
  }
  // Done on every call, also when the file is the same as last time, because its state in
  // SourceSafe may have changed since.
  if (current_) current_->MarkStale();
  return current_;
}

}  // namespace qrv

/*
 * Runs a group of changes or reads as one transaction on a store. While it is open, batchOpen is
 * set and a second batch is refused. Commit makes the changes final, then runs the actions queued
 * in afterCommit; destruction without Commit discards them.
 */
#include <exception>

#include "Store.h"

namespace sourcesafe {

TBatch::TBatch(TDatabase& database, TKind kind) : store_(*database.store_) {
  if (store_.batchOpen || store_.db.InTransaction())
    Raise(kUnexpected, "Internal error: a batch inside another change");
  transaction_ = std::make_unique<TTransaction>(
      store_.db, kind == Change ? TTransaction::Immediate : TTransaction::Read);
  store_.batchOpen = true;
}

TBatch::~TBatch() {
  store_.batchOpen = false;
  transaction_.reset();
  store_.afterCommit.clear();  // prepared files that were not committed remove themselves
}

void TBatch::Commit() {
  transaction_->Commit();
  committed_ = true;
  store_.batchOpen = false;
  std::vector<std::function<void()>> actions = std::move(store_.afterCommit);
  store_.afterCommit.clear();
  std::exception_ptr first;
  for (auto& action : actions) {
    try {
      action();
    } catch (...) {
      // The data is already committed, so one failing action must not stop the others; the first
      // error is rethrown at the end.
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace sourcesafe

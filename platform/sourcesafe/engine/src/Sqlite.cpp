/*
 * Wraps an SQLite connection with cached statements, nested transactions and a change count that
 * other processes can read. Query lends out a TStatement, which gives its statement back when
 * destroyed. TTransaction alone may begin or end a transaction; an authorizer refuses such SQL
 * from elsewhere. The count lives in a small mapped file beside the database, as a begun and an
 * ended number. A write transaction raises the first under the write lock and the second once it
 * is over, so equal numbers mean that no write is under way.
 */
#include "Sqlite.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "sourcesafe/Errors.h"

namespace sourcesafe {

// Reads the first bytes through SQLite's own file handle. On POSIX, opening and closing the file
// separately would drop the locks this process holds on it through other connections.
bool HasSqliteHeader(const std::filesystem::path& file) {
  static constexpr char kHeader[] = "SQLite format 3";  // with its NUL: 16 bytes
  sqlite3* db = nullptr;
  // Stays true when the file cannot be opened or has no handle; false means the bytes were read
  // and do not match, or the read failed or fell short.
  bool result = true;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
      SQLITE_OK) {
    sqlite3_file* handle = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &handle) == SQLITE_OK &&
        handle && handle->pMethods) {
      char start[sizeof kHeader] = {};
      // A short read fills the rest with zeros and reports it: an empty file has no header.
      result = handle->pMethods->xRead(handle, start, sizeof start, 0) == SQLITE_OK &&
               std::memcmp(start, kHeader, sizeof start) == 0;
    }
  }
  // A failed open can still leave a handle, so this runs in both cases; closing null does nothing.
  sqlite3_close(db);
  return result;
}

namespace {
// SQLite's own busy handler backs off to 100 ms sleeps, so a waiting writer misses most of the
// moments the lock is free. Short sleeps with a little jitter keep contending writers moving.
int OnBusy(void* timeoutMs, int count) {
  using Clock = std::chrono::steady_clock;
  static thread_local std::minstd_rand random(std::random_device{}());
  static thread_local Clock::time_point since;
  // SQLite counts from 0 for each new wait, so the clock restarts here.
  if (count == 0) since = Clock::now();
  // Returning 0 ends the waiting, and the blocked call fails with SQLITE_BUSY.
  if (Clock::now() - since > std::chrono::milliseconds(*static_cast<int*>(timeoutMs))) return 0;
  // The first sleep is 1000 to 2999 microseconds; from the twentieth retry on it is 6000 to 7999.
  int sleepUs = 1000 + static_cast<int>(random() % 2000) + std::min(count, 20) * 250;
  std::this_thread::sleep_for(std::chrono::microseconds(sleepUs));
  return 1;
}
constexpr std::size_t kCounterFileSize = 4096;
}  // namespace

TChangeCounter::~TChangeCounter() {
  if (map_) ::munmap(map_, kCounterFileSize);
}

std::uint64_t* TChangeCounter::Map() {
  // The file may have been replaced (a restored database): the path decides, not the mapping.
  struct stat st {};
  // The size is checked as well, because touching a mapped page beyond the end of the file would
  // kill the process with SIGBUS.
  if (::stat(file_.c_str(), &st) == 0 && map_ && st.st_dev == device_ && st.st_ino == inode_ &&
      st.st_size >= static_cast<off_t>(kCounterFileSize))
    return static_cast<std::uint64_t*>(map_);
  if (map_) ::munmap(map_, kCounterFileSize);
  map_ = nullptr;
  writable_ = true;
  int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    // Without write access the numbers can still be read, but Begin, End and Changed do nothing.
    writable_ = false;
    fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return nullptr;
  // ftruncate fills with zeros, so a new file starts with both numbers equal at 0.
  if (::fstat(fd, &st) == 0 && st.st_size < static_cast<off_t>(kCounterFileSize) && writable_)
    if (::ftruncate(fd, kCounterFileSize) == 0) ::fstat(fd, &st);
  if (st.st_size >= static_cast<off_t>(kCounterFileSize)) {
    // Shared, so that other processes see the numbers change. The mapping outlives the descriptor
    // closed below.
    void* map = ::mmap(nullptr, kCounterFileSize, writable_ ? PROT_READ | PROT_WRITE : PROT_READ,
                       MAP_SHARED, fd, 0);
    if (map != MAP_FAILED) {
      map_ = map;
      device_ = st.st_dev;
      inode_ = st.st_ino;
    }
  }
  ::close(fd);
  return static_cast<std::uint64_t*>(map_);
}

// Returns the number of the last ended write, or nothing while a write is under way, after an
// uncounted one, or without a mapping.
std::optional<std::uint64_t> TChangeCounter::Committed() {
  std::uint64_t* counts = Map();
  if (!counts) return std::nullopt;
  // The ended number is read first. The begun number only grows and is not below it, so if the two
  // match, no write was under way at this first load.
  const std::uint64_t ended = std::atomic_ref<std::uint64_t>(counts[1]).load();
  const std::uint64_t begun = std::atomic_ref<std::uint64_t>(counts[0]).load();
  if (begun != ended) return std::nullopt;
  return ended;
}

std::uint64_t TChangeCounter::Begin() {
  std::uint64_t* counts = Map();
  if (!counts || !writable_) return 0;
  // The result is at least 1, which leaves 0 to tell End that nothing was counted.
  return std::atomic_ref<std::uint64_t>(counts[0]).fetch_add(1) + 1;
}

void TChangeCounter::End(std::uint64_t begun) {
  if (!begun || !map_ || !writable_) return;
  std::atomic_ref<std::uint64_t> ended(static_cast<std::uint64_t*>(map_)[1]);
  std::uint64_t seen = ended.load();
  // Only raises the number. When the exchange fails, seen is reloaded, so the loop stops once
  // another process has got as far.
  while (seen < begun && !ended.compare_exchange_weak(seen, begun)) {
  }
}

// Raises the begun number alone: 7/7 becomes 8/7 and Committed gives nothing. The next write
// transaction begins 9 and ends 9, which makes the two equal again. A process that dies between
// Begin and End leaves the same gap, closed the same way.
void TChangeCounter::Changed() {
  std::uint64_t* counts = Map();
  if (counts && writable_) std::atomic_ref<std::uint64_t>(counts[0]).fetch_add(1);
}

TStatement::TStatement(TSqlite& db, sqlite3_stmt* stmt, bool* inUse)
    : db_(&db), stmt_(stmt), inUse_(inUse) {}

TStatement::TStatement(TStatement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), inUse_(other.inUse_) {
  // Without this the moved-from object would release the statement a second time.
  other.stmt_ = nullptr;
  other.inUse_ = nullptr;
}

TStatement::~TStatement() {
  if (!stmt_) return;
  if (inUse_) {
    // Cached statements stay prepared. The reset ends their hold on the database, and clearing the
    // bindings keeps old values from the next user.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    *inUse_ = false;
  } else {
    sqlite3_finalize(stmt_);
  }
}

TStatement& TStatement::Bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) db_->Fail("bind");
  return *this;
}

TStatement& TStatement::Bind(int index, double value) {
  if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) db_->Fail("bind");
  return *this;
}

TStatement& TStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before Step.
  if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
      SQLITE_OK)
    db_->Fail("bind");
  return *this;
}

TStatement& TStatement::BindBlob(int index, std::string_view data) {
  // A zero-length blob must still be a blob, not NULL.
  if (sqlite3_bind_blob64(stmt_, index, data.empty() ? "" : data.data(), data.size(),
                          SQLITE_TRANSIENT) != SQLITE_OK)
    db_->Fail("bind");
  return *this;
}

TStatement& TStatement::BindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) db_->Fail("bind");
  return *this;
}

bool TStatement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  // Counted before Fail throws, so a write that failed part way is reported too. Wrote makes no
  // SQLite call and leaves the error for Fail to read.
  if (!sqlite3_stmt_readonly(stmt_)) db_->Wrote();
  if (rc == SQLITE_DONE) return false;
  db_->Fail("step");
}

void TStatement::Run() {
  while (Step()) {
  }
}

std::int64_t TStatement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }
double TStatement::Double(int column) const { return sqlite3_column_double(stmt_, column); }

std::string TStatement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  if (!text) return {};
  // The length is asked for after the text, because the conversion to text may change it. Zero
  // bytes inside the text are kept.
  return std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt_, column));
}

std::string TStatement::Blob(int column) const {
  const void* data = sqlite3_column_blob(stmt_, column);
  // SQLite returns null for an empty blob as well as for NULL; IsNull tells them apart.
  if (!data) return {};
  return std::string(static_cast<const char*>(data), sqlite3_column_bytes(stmt_, column));
}

// Ask before reading the column in another type: after a conversion SQLite leaves the reported
// type undefined.
bool TStatement::IsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

TSqlite::TSqlite(const std::filesystem::path& file, bool create)
    : changes_(file.string() + "-changes") {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // The message belongs to the handle and must be copied before the close.
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw ESourceSafeError(kDatabaseNotFound, "Cannot open the SourceSafe data file " +
                                                  file.string() + ": " + message);
  }
  sqlite3_extended_result_codes(db_, 1);
  // The handler and the authorizer keep pointers into this object, so it must stay at its address
  // while the connection is open.
  sqlite3_busy_handler(db_, OnBusy, &busyTimeoutMs_);
  sqlite3_set_authorizer(db_, Authorize, this);
  try {
    // WAL mode is stored in the database file, so setting it at creation is enough; the settings
    // below belong to the connection.
    if (create) Exec("PRAGMA journal_mode=WAL");
    // WAL with NORMAL keeps the file consistent through any crash; a commit is durable once the
    // process is past it.
    Exec("PRAGMA synchronous=NORMAL");
    Exec("PRAGMA foreign_keys=ON");
    // Pages are read from a shared mapping of the file instead of one read call each: a Get reads
    // every page of the content it writes.
    Exec("PRAGMA mmap_size=1073741824");
  } catch (...) {
    // No destructor runs for a constructor that throws.
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

TSqlite::~TSqlite() {
  // sqlite3_close refuses while statements are unfinalized, so the cache goes first.
  for (auto& [sql, cached] : cache_) sqlite3_finalize(cached.stmt);
  sqlite3_close(db_);
}

int TSqlite::Authorize(void* self, int action, const char*, const char*, const char*, const char*) {
  auto* db = static_cast<TSqlite*>(self);
  // SQLite calls this while it prepares a statement. The flag lets Exec and Query report the
  // refusal as such and not as a plain SQL error.
  if ((action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT) && !db->controlAllowed_) {
    db->controlRefused_ = true;
    return SQLITE_DENY;
  }
  return SQLITE_OK;
}

void TSqlite::Refused() const {
  throw ESourceSafeError(kUnexpected,
                         "Internal error: transactions are begun and ended by TTransaction only");
}

void TSqlite::Exec(const char* sql) {
  char* error = nullptr;
  controlRefused_ = false;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    if (controlRefused_) Refused();
    throw ESourceSafeError(kUnexpected, "SourceSafe database error: " + message);
  }
}

// Returns the code and does not throw, because the destructor of TTransaction uses it for
// ROLLBACK.
int TSqlite::Control(const char* sql) {
  controlAllowed_ = true;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  controlAllowed_ = false;
  return rc;
}

TStatement TSqlite::Query(const char* sql) {
  // The TStatement keeps a pointer to inUse, so cache_ must not move its entries when it grows.
  // After a failed prepare the entry stays without a statement, and the next call tries again.
  TCached& cached = cache_[sql];
  if (!cached.stmt) {
    controlRefused_ = false;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &cached.stmt, nullptr) !=
        SQLITE_OK) {
      if (controlRefused_) Refused();
      Fail("prepare");
    }
  }
  if (!cached.inUse) {
    cached.inUse = true;
    return TStatement(*this, cached.stmt, &cached.inUse);
  }
  // The cached one is busy further up the stack: use a private copy.
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) Fail("prepare");
  // The null flag tells the destructor to finalize this copy.
  return TStatement(*this, stmt, nullptr);
}

std::int64_t TSqlite::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int TSqlite::Changes() const { return sqlite3_changes(db_); }

void TSqlite::Fail(const std::string& what) const {
  // Reads the connection's latest error, so no other SQLite call may come between the failure and
  // this.
  int code = sqlite3_errcode(db_);
  std::string message = sqlite3_errmsg(db_);
  // Extended codes keep the basic one in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF
  // is 5, SQLITE_BUSY.
  if ((code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED)
    throw ESourceSafeError(kUnexpected,
                           "The SourceSafe database is busy; try again (" + message + ")");
  throw ESourceSafeError(kUnexpected, "SourceSafe database error (" + what + "): " + message);
}

// Outside a transaction a write counts at once. Inside a write transaction Begin and End already
// cover it.
void TSqlite::Wrote() {
  if (transactionDepth_ == 0)
    changes_.Changed();
  else if (!writeTransaction_)
    uncountedWrite_ = true;  // counted when the transaction ends
}

void TSqlite::TransactionEnded() {
  // For a read transaction begun_ is 0 and End does nothing.
  changes_.End(begun_);
  begun_ = 0;
  if (uncountedWrite_) changes_.Changed();
  uncountedWrite_ = false;
}

// The outermost transaction sends the SQL; one opened inside it merely joins and raises the depth.
TTransaction::TTransaction(TSqlite& db, TKind kind) : db_(db), outer_(db.transactionDepth_ == 0) {
  if (outer_) {
    // BEGIN IMMEDIATE takes the write lock now, so waiting for another writer happens here and not
    // at the first change.
    if (db_.Control(kind == Immediate ? "BEGIN IMMEDIATE" : "BEGIN") != SQLITE_OK)
      db_.Fail("begin");
    db_.writeTransaction_ = kind == Immediate;
    db_.innerFailed_ = false;
    // Under the write lock: no other writer is between its Begin and End now.
    if (kind == Immediate) db_.begun_ = db_.changes_.Begin();
  } else if (kind == Immediate && !db_.writeTransaction_) {
    // A read transaction cannot safely become a writer: another process may have written since.
    throw ESourceSafeError(kUnexpected, "Internal error: a change inside a read transaction");
  }
  // Comes last: when the constructor throws, no destructor runs to lower the depth again.
  ++db_.transactionDepth_;
}

TTransaction::~TTransaction() {
  --db_.transactionDepth_;
  if (done_) return;
  if (outer_) {
    db_.Control("ROLLBACK");
    db_.TransactionEnded();
  } else {
    // An inner part cannot be rolled back alone, so leaving it without Commit makes the outer
    // Commit throw.
    db_.innerFailed_ = true;
  }
}

void TTransaction::Commit() {
  if (outer_) {
    // On a throw the destructor rolls back and ends the count.
    if (db_.innerFailed_)
      throw ESourceSafeError(kUnexpected, "A part of the change failed; nothing was changed");
    // If this fails, done_ stays false and the destructor rolls back.
    if (db_.Control("COMMIT") != SQLITE_OK) db_.Fail("commit");
    // After COMMIT, so that a reader who sees equal numbers also finds the new data.
    db_.TransactionEnded();
  }
  done_ = true;
}

}  // namespace sourcesafe

#pragma once
// A small RAII layer over SQLite: one connection, cached prepared statements with bound
// parameters (never text pasted into SQL), and transactions that roll back unless committed.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace sourcesafe {

// Whether the file starts with SQLite's header (an empty file or another program's does not);
// true when it cannot be read, so that opening it says why. The header is read through SQLite's
// own file handle: closing a descriptor of our own on a data file that other connections of this
// process hold would drop their POSIX locks, and another process closing the database would then
// take itself for the last user and remove the write-ahead log under their feet.
bool HasSqliteHeader(const std::filesystem::path& file);

class TSqlite;

// A count of the changes committed to a database, in a small file beside it that every process
// maps into memory, so that a reader can tell without asking SQLite (whose every read transaction
// costs several system calls) that nothing was committed since it last looked. Writers count
// "begun" after taking the write lock and set "ended" to their own count after the commit or
// rollback; while the two differ a change may be under way, and a writer killed in between
// leaves them differing until the next writer ends. A write outside a transaction counts
// "begun" once it is done.
class TChangeCounter {
 public:
  explicit TChangeCounter(std::filesystem::path file) : file_(std::move(file)) {}
  ~TChangeCounter();
  TChangeCounter(const TChangeCounter&) = delete;
  TChangeCounter& operator=(const TChangeCounter&) = delete;

  // The count of the changes committed so far; nullopt while one may be under way or when the
  // file cannot be had (then nothing may be taken from a cache).
  std::optional<std::uint64_t> Committed();
  // Returns the writer's own count, 0 when the file cannot be had.
  std::uint64_t Begin();
  void End(std::uint64_t begun);
  // A change committed without Begin.
  void Changed();

 private:
  std::uint64_t* Map();  // the two counts, nullptr when unavailable

  std::filesystem::path file_;
  void* map_ = nullptr;
  bool writable_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// A prepared statement in use: bind, step, read columns. Resets itself when it goes.
class TStatement {
 public:
  // owned: finalize when done (a second, nested use of a cached statement); else reset it.
  TStatement(TSqlite& db, sqlite3_stmt* stmt, bool* inUse);
  ~TStatement();
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;
  TStatement(TStatement&& other) noexcept;

  // Parameters are 1-based, as in the SQL text's "?" order.
  TStatement& Bind(int index, std::int64_t value);
  TStatement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
  TStatement& Bind(int index, double value);
  TStatement& Bind(int index, std::string_view text);
  TStatement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
  TStatement& Bind(int index, const std::string& text) {
    return Bind(index, std::string_view(text));
  }
  TStatement& BindBlob(int index, std::string_view data);
  TStatement& BindNull(int index);

  // True while a row is available.
  bool Step();
  // Runs a statement that returns no rows.
  void Run();

  std::int64_t Int(int column) const;  // 0-based
  double Double(int column) const;
  std::string Text(int column) const;
  std::string Blob(int column) const;
  bool IsNull(int column) const;

 private:
  TSqlite* db_;
  sqlite3_stmt* stmt_;
  bool* inUse_;  // the cache's busy mark, or nullptr for a statement this object owns
};

class TSqlite {
 public:
  // Opens (create = make the file when missing) with WAL, a busy time-out and NORMAL sync.
  TSqlite(const std::filesystem::path& file, bool create);
  ~TSqlite();
  TSqlite(const TSqlite&) = delete;
  TSqlite& operator=(const TSqlite&) = delete;

  // Runs SQL text without parameters (schema, pragmas). Transaction control (BEGIN, COMMIT,
  // ROLLBACK, SAVEPOINT, RELEASE) is refused here and in Query: only TTransaction begins and ends
  // transactions, so that the outer one always knows whether its parts succeeded.
  void Exec(const char* sql);
  // A cached statement for constant SQL text.
  TStatement Query(const char* sql);
  std::int64_t LastInsertId() const;
  int Changes() const;
  bool InTransaction() const { return transactionDepth_ > 0; }
  // How long a writer waits for another process's transaction before the database is "busy".
  void SetBusyTimeout(int milliseconds) { busyTimeoutMs_ = milliseconds; }
  // The committed state's count for a read that may be answered from a cache: nullopt inside a
  // transaction (whose snapshot may be older) and while a change may be under way.
  std::optional<std::uint64_t> CommittedStamp() {
    return transactionDepth_ > 0 ? std::nullopt : changes_.Committed();
  }

  [[noreturn]] void Fail(const std::string& what) const;

 private:
  friend class TTransaction;
  friend class TStatement;
  static int Authorize(void* self, int action, const char*, const char*, const char*, const char*);
  // Runs a transaction control statement for TTransaction; the SQLite result code.
  int Control(const char* sql);
  [[noreturn]] void Refused() const;
  sqlite3* db_ = nullptr;
  struct TCached {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
  };
  std::map<const char*, TCached> cache_;
  int transactionDepth_ = 0;
  int busyTimeoutMs_ = 60000;
  bool writeTransaction_ = false;
  bool innerFailed_ = false;     // an inner transaction ended without Commit()
  bool controlAllowed_ = false;  // TTransaction is running a control statement
  bool controlRefused_ = false;  // the last prepare was refused as transaction control
  TChangeCounter changes_;
  std::uint64_t begun_ = 0;      // of the write transaction under way
  bool uncountedWrite_ = false;  // a write inside a read transaction
  void Wrote();                  // a statement that changes data has run
  void TransactionEnded();       // after the outer COMMIT or ROLLBACK
};

// A transaction: Immediate takes the write lock at once (waiting for other writers), so a change
// that reads first never fails on an upgrade. Rolls back unless Commit() was called. Nested
// transactions join the outer one; an inner one that ends without Commit() (an error that a
// caller caught) dooms the outer one, whose Commit() then raises and rolls everything back.
class TTransaction {
 public:
  enum TKind { Read, Immediate };
  TTransaction(TSqlite& db, TKind kind);
  ~TTransaction();
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;
  void Commit();

 private:
  TSqlite& db_;
  bool outer_;
  bool done_ = false;
};

}  // namespace sourcesafe

#pragma once
// A small RAII layer over SQLite: one connection, cached prepared statements with bound
// parameters (never text pasted into SQL), and transactions that roll back unless committed.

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

class TSqlite;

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

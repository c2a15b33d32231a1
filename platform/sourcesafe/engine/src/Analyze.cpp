// SS Analyze: the database check, and the repairs that lose nothing.
#include "Checksum.h"
#include "Names.h"
#include "Store.h"

namespace sourcesafe {

namespace {

// The first path of a file (or project) behind a physical item, for messages.
std::string SpecOfPhysical(TStore& store, std::int64_t physical) {
  // A shared file has several entries for one physical item. Taking the lowest id makes the
  // message name the same path on each run.
  auto row = store.db.Query("SELECT id FROM entries WHERE physical = ? ORDER BY id LIMIT 1");
  row.Bind(1, physical);
  if (!row.Step()) return "an item without a project (#" + std::to_string(physical) + ")";
  return store.SpecOf(row.Int(0));
}

// Runs the checks in a fixed order within the caller's transaction. Findings are added to problems
// and completed repairs to repaired; the database is written to only when repair_ is set. The
// store and the result are held by reference and must outlive the analyzer.
class TAnalyzer {
 public:
  TAnalyzer(TStore& store, bool repair, TAnalysis& result)
      : store_(store), repair_(repair), result_(result) {}

  void Run() {
    // First, because a repair rebuilds the indexes that the later queries may use. It is not
    // wrapped in Guarded, so an error raised here ends the whole analysis.
    CheckIntegrity();
    // After a damaged data file, the look-ups below may fail too: each says what it could not do.
    Guarded("foreign keys", [&] { CheckForeignKeys(); });
    Guarded("the contents", [&] { CheckContents(); });
    Guarded("the file versions", [&] { CheckFileVersions(); });
    Guarded("the check-outs", [&] { CheckCheckouts(); });
    Guarded("the names", [&] { CheckNames(); });
  }

 private:
  // Turns an engine error into a problem such as "Cannot check the names: ...", so the next check
  // still runs. Findings added before the error are kept; exceptions of other types pass through.
  template <typename Body>
  void Guarded(const char* what, Body body) {
    try {
      body();
    } catch (const ESourceSafeError& e) {
      result_.problems.push_back(std::string("Cannot check ") + what + ": " + e.Message());
    }
  }

  // SQLite answers a sound file with the single row "ok", so an empty list means no errors. By
  // default it stops after 100 errors, which also limits the counts made from this list.
  std::vector<std::string> IntegrityErrors() {
    std::vector<std::string> errors;
    auto row = store_.db.Query("PRAGMA integrity_check");
    while (row.Step())
      if (row.Text(0) != "ok") errors.push_back(row.Text(0));
    return errors;
  }

  void CheckIntegrity() {
    std::vector<std::string> errors = IntegrityErrors();
    if (!errors.empty() && repair_) {
      store_.db.Exec("REINDEX");
      std::vector<std::string> after = IntegrityErrors();
      // REINDEX mends indexes, not tables, so errors can remain. With 5 errors before and 2 after,
      // the repair is noted as 3 fewer and the 2 are still reported as problems. The comparison
      // also keeps the unsigned subtraction from wrapping.
      if (after.size() < errors.size())
        result_.repaired.push_back("Rebuilt the indexes of the data file (" +
                                   std::to_string(errors.size() - after.size()) +
                                   " error(s) fewer)");
      errors = std::move(after);
    }
    for (const std::string& error : errors) result_.problems.push_back("Data file: " + error);
  }

  void CheckForeignKeys() {
    auto row = store_.db.Query("PRAGMA foreign_key_check");
    // The columns used are the referring table, its row id and the table referred to.
    while (row.Step())
      result_.problems.push_back("A row of " + row.Text(0) + " (row " + std::to_string(row.Int(1)) +
                                 ") refers to a missing row of " + row.Text(2));
  }

  void CheckContents() {
    std::vector<std::int64_t> damaged;
    {
      auto row = store_.db.Query("SELECT id, size, crc, data FROM contents");
      while (row.Step()) {
        const std::string data = row.Blob(3);
        // The cast brings the stored checksum to 32 bits before comparing, so 4294967295 and -1 in
        // the column both match a CRC of 0xFFFFFFFF.
        if (static_cast<std::int64_t>(data.size()) != row.Int(1) ||
            Crc32(data) != static_cast<std::uint32_t>(row.Int(2)))
          damaged.push_back(row.Int(0));
      }
    }
    for (std::int64_t content : damaged) {
      auto row = store_.db.Query(
          "SELECT physical, number FROM versions WHERE content = ? ORDER BY physical, number");
      row.Bind(1, content);
      // Several versions may use one content, and each gets its own message. The flag catches
      // content that no version uses, which would otherwise go unreported.
      bool used = false;
      while (row.Step()) {
        used = true;
        result_.problems.push_back(SpecOfPhysical(store_, row.Int(0)) + " version " +
                                   std::to_string(row.Int(1)) +
                                   ": the stored content does not match its checksum");
      }
      if (!used)
        result_.problems.push_back("Stored content #" + std::to_string(content) +
                                   " is damaged (no version uses it)");
    }
  }

  void CheckFileVersions() {
    // CheckContents walks the stored contents and so cannot notice a version that points to none;
    // this query finds those.
    auto row = store_.db.Query(
        "SELECT v.physical, v.number FROM versions v JOIN physical p ON p.id = v.physical "
        "WHERE p.type = 1 AND v.content IS NULL ORDER BY v.physical, v.number");
    std::vector<std::pair<std::int64_t, std::int64_t>> missing;
    while (row.Step()) missing.emplace_back(row.Int(0), row.Int(1));
    for (auto [physical, number] : missing)
      result_.problems.push_back(SpecOfPhysical(store_, physical) + " version " +
                                 std::to_string(number) + " has no content");
  }

  void CheckCheckouts() {
    // Collected before anything is deleted, so that no SELECT is still stepping through checkouts
    // while its rows go away.
    std::vector<std::pair<std::int64_t, std::string>> orphans;
    {
      auto row = store_.db.Query(
          "SELECT physical, user FROM checkouts c "
          "WHERE NOT EXISTS (SELECT 1 FROM users u WHERE u.name = c.user)");
      while (row.Step()) orphans.emplace_back(row.Int(0), row.Text(1));
    }
    for (const auto& [physical, user] : orphans) {
      const std::string what = SpecOfPhysical(store_, physical) + " is checked out by " + user +
                               ", who is no longer a user";
      if (!repair_) {
        result_.problems.push_back(what);
        continue;
      }
      // Both columns are needed: another user's check-out of the same file has to stay.
      store_.db.Query("DELETE FROM checkouts WHERE physical = ? AND user = ?")
          .Bind(1, physical)
          .Bind(2, user)
          .Run();
      result_.repaired.push_back(what + ": the check-out was removed");
    }
  }

  // Names are looked up by their folded form; one that does not match its name is not found.
  void CheckNames() {
    // Rows without a parent are left out. As with the check-outs, the list is complete before the
    // same table is updated.
    std::vector<std::pair<TItemId, std::string>> wrong;
    {
      auto row = store_.db.Query("SELECT id, name, fold FROM entries WHERE parent IS NOT NULL");
      while (row.Step())
        if (row.Text(2) != FoldName(row.Text(1))) wrong.emplace_back(row.Int(0), row.Text(1));
    }
    for (const auto& [id, name] : wrong) {
      const std::string what = store_.SpecOf(id) + " has a wrong look-up key";
      if (!repair_) {
        result_.problems.push_back(what);
        continue;
      }
      // If the update raises, the row is reported as a problem instead of a repair, and the loop
      // goes on with the next name.
      try {
        store_.db.Query("UPDATE entries SET fold = ? WHERE id = ?")
            .Bind(1, FoldName(name))
            .Bind(2, id)
            .Run();
        result_.repaired.push_back(what + ": made again from its name");
      } catch (const ESourceSafeError&) {
        result_.problems.push_back(what + ", and another item of its project has the same name");
      }
    }
  }

  TStore& store_;
  bool repair_;
  TAnalysis& result_;
};

}  // namespace

TAnalysis TDatabase::Analyze(const std::filesystem::path& iniPath, bool repair,
                             TSessionOptions options) {
  std::unique_ptr<TStore> store = OpenStore(iniPath, options);
  // Set before the transaction begins, since beginning it may already have to wait for another
  // process's lock.
  store->db.SetBusyTimeout(options.busyTimeoutMs);
  TAnalysis result;
  // One transaction spans all checks and repairs, so they see a single state of the data.
  // Repairing takes the write lock at the start instead of part-way through. If Run throws, Commit
  // is not reached.
  TTransaction transaction(store->db, repair ? TTransaction::Immediate : TTransaction::Read);
  TAnalyzer(*store, repair, result).Run();
  transaction.Commit();
  return result;
}

}  // namespace sourcesafe

// Changes that must happen whole or not at all: several operations in one batch, a check-in
// whose commit fails after a merge with conflicts, nested transactions, and creating a database.
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "SourceSafeFixture.h"
#include "Sqlite.h"

namespace sstest {
namespace {

using sourcesafe::ESourceSafeError;
using sourcesafe::TBatch;
using sourcesafe::TDatabase;

// Runs SQL on the data file through a connection of its own, as another program would.
void RunSql(const fs::path& dataFile, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dataFile.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Makes the COMMIT of any transaction that changes `table` fail, as a full disk would: the change
// itself goes through, and a deferred foreign key that no row satisfies refuses the commit.
std::string CommitTrap(const std::string& table, const std::string& event) {
  // SQLite numbers new physical rows from 1, so -1 refers to none. The trap lives in the data
  // file's schema and therefore also fires for connections that were already open; it relies on
  // the engine's connection enforcing foreign keys.
  return "CREATE TABLE trap(ref INTEGER REFERENCES physical(id) DEFERRABLE INITIALLY DEFERRED);"
         "CREATE TRIGGER trap_commit AFTER " +
         event + " ON " + table + " BEGIN INSERT INTO trap VALUES(-1); END;";
}
// Takes the trap out again, so that the same operation can be repeated on the same database.
const char* kNoTrap = "DROP TRIGGER trap_commit; DROP TABLE trap;";

// "f<i>.txt" (printed: GCC 12 at -O3 warns falsely about concatenating to_string's result).
std::string FileName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "f%d.txt", i);
  return name;
}

ESourceSafeError ErrorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const ESourceSafeError& e) {
    return e;
  }
  ADD_FAILURE() << "expected an engine error, got none";
  return ESourceSafeError(sourcesafe::kUnexpected, "");
}

// The engine used directly, with host paths as local paths.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable string, and root_ can be set only
    // afterwards.
    std::string pattern = (fs::temp_directory_path() / "qrv-ssengine-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    sourcesafe::TDatabase::Create(root_ / "db", Cheap());
    dataFile_ = root_ / "db" / "ssdata.db";
    admin_ = Open("Admin");
  }
  void TearDown() override {
    // The session goes first, so that its database is closed before the files are removed.
    admin_.reset();
    std::error_code ignored;
    // Owner rights are restored before the removal, since tests leave read-only files behind.
    // Errors are ignored so that cleaning up does not decide a test's result.
    for (const auto& entry : fs::recursive_directory_iterator(root_, ignored))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
  }

  static sourcesafe::TCreateOptions Cheap() {
    sourcesafe::TCreateOptions options;
    // Lets two users hold the same file at once, which the conflict test needs; a test that wants
    // a lock asks for Exclusive itself.
    options.multipleCheckouts = true;
    // Low hashing limits keep creating a database and logging in quick, as every test does both.
    options.pwhashOpsLimit = 1;
    options.pwhashMemLimit = 8192;
    return options;
  }
  std::unique_ptr<TDatabase> Open(const std::string& user) {
    return TDatabase::Open(root_ / "db", user, "");
  }
  std::string Local(const std::string& relative) const { return (root_ / relative).string(); }
  // Also overwrites a read-only copy left by an earlier Get: write permission is added first, and
  // the error for a file that does not exist yet is ignored.
  std::string Write(const std::string& relative, const std::string& content) const {
    fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    std::error_code ignored;
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ignored);
    // Binary mode keeps the bytes exact, and the temporary stream is closed at the end of the
    // statement, so the file is complete when its path is returned.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    return file.string();
  }
  int FilesIn(const std::string& relative) const {
    std::error_code ignored;
    int n = 0;
    // A folder that does not exist gives the end iterator at once, so 0 stands for an absent
    // folder as well as an empty one.
    for (auto it = fs::directory_iterator(root_ / relative, ignored);
         it != fs::directory_iterator(); ++it)
      ++n;
    return n;
  }
  // Files f0..f<n-1> in $/P, added from folder "added".
  std::vector<sourcesafe::TItemId> AddFiles(int n) {
    // Item 1 is the root. The project is the first item made after it and gets id 2, which the
    // test of failing Gets relies on.
    auto project = admin_->NewProject(1, "P", "");
    std::vector<sourcesafe::TItemId> ids;
    for (int i = 0; i < n; ++i) {
      std::string name = FileName(i);
      // The sources go to "added", so counts of files in "admin" or "got" see only what the
      // operation under test wrote.
      ids.push_back(admin_->AddFile(project.id, Write("added/" + name, "base\n"), {}).id);
    }
    return ids;
  }

  fs::path root_;
  fs::path dataFile_;
  std::unique_ptr<TDatabase> admin_;
};

TEST_F(EngineTest, ABatchChecksOutEveryFileOrNone) {
  admin_->AddUser("Bob", "");
  auto ids = AddFiles(3);
  auto bob = Open("Bob");
  // Bob locks the last file, so the batch has already checked out two files when it meets the
  // failure.
  bob->Checkout(ids[2], Local("bob/f2.txt"), {.mode = sourcesafe::TCheckoutMode::Exclusive});

  // The third file fails: the first two stay as they were, on disk too.
  auto checkoutAll = [&] {
    // The error leaves the lambda before Commit, so the batch's destructor has to drop the changes
    // and the waiting file work.
    TBatch batch(*admin_);
    for (std::size_t i = 0; i < ids.size(); ++i)
      admin_->Checkout(ids[i], Local("admin/" + FileName(static_cast<int>(i))), {});
    batch.Commit();
  };
  EXPECT_EQ(ErrorOf(checkoutAll).Code(), sourcesafe::kCheckedOutByOther);
  // A caller that catches an operation's error cannot commit the rest either.
  auto partial = [&] {
    TBatch batch(*admin_);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      try {
        admin_->Checkout(ids[i], Local("admin/" + FileName(static_cast<int>(i))), {});
      } catch (const ESourceSafeError&) {
      }
    }
    batch.Commit();
  };
  // The third check-out's error was caught here, yet it doomed the batch: the error now comes from
  // Commit, with its own code in place of kCheckedOutByOther.
  EXPECT_EQ(ErrorOf(partial).Code(), sourcesafe::kUnexpected);
  for (auto id : ids)
    EXPECT_EQ(admin_->CheckoutStatus(id), id == ids[2]
                                              ? sourcesafe::TCheckoutStatus::OtherUser
                                              : sourcesafe::TCheckoutStatus::NotCheckedOut);
  EXPECT_EQ(FilesIn("admin"), 0);  // not even a temporary one

  // The same session then succeeds with the same batch, so neither failure left a transaction or
  // file work behind in it.
  bob->UndoCheckout(ids[2], "", sourcesafe::TUndoLocalMode::Leave);
  checkoutAll();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(admin_->CheckoutStatus(ids[i]), sourcesafe::TCheckoutStatus::CurrentUser);
    EXPECT_EQ(ReadHostFile(Local("admin/" + FileName(static_cast<int>(i)))), "base\n");
  }
}

TEST_F(EngineTest, AFailedBatchCommitWritesNoLocalFile) {
  auto ids = AddFiles(2);
  // Each check-out inserts its row without complaint; the error appears only at the batch's
  // COMMIT, when the local files are still waiting to be written.
  RunSql(dataFile_, CommitTrap("checkouts", "INSERT"));
  auto checkoutAll = [&] {
    TBatch batch(*admin_);
    for (std::size_t i = 0; i < ids.size(); ++i)
      admin_->Checkout(ids[i], Local("admin/" + FileName(static_cast<int>(i))), {});
    batch.Commit();
  };
  // SQLite's own message shows that the commit failed through the trap and not for some other
  // reason.
  EXPECT_NE(ErrorOf(checkoutAll).Message().find("FOREIGN KEY"), std::string::npos);
  EXPECT_EQ(FilesIn("admin"), 0);  // not even a temporary one
  EXPECT_EQ(admin_->CheckoutStatus(ids[0]), sourcesafe::TCheckoutStatus::NotCheckedOut);
}

TEST_F(EngineTest, ABatchOfManyGetsNamesEveryFileAtItsCommitAndLeavesNoTemporaryOne) {
  // More files than wait unnamed at once, and one over an existing read-only copy.
  constexpr int kFiles = 200;
  auto ids = AddFiles(kFiles);
  Write("got/f7.txt", "old\n");
  // The old copy is made read-only, as a Get leaves its files, so the batch has to replace one it
  // may not write to.
  fs::permissions(Local("got/f7.txt"), fs::perms::owner_write, fs::perm_options::remove);
  const auto getAll = [&](const std::string& folder, bool commit) {
    TBatch batch(*admin_, TBatch::Read);
    for (int i = 0; i < kFiles; ++i) admin_->Get(ids[i], Local(folder + "/" + FileName(i)), {});
    // Before the commit no file may appear under its final name; only the old f7.txt in "got"
    // exists already. The assertion leaves just this lambda when it fails.
    for (int i = 0; i < kFiles; ++i)
      ASSERT_EQ(fs::exists(Local(folder + "/" + FileName(i))), folder == "got" && i == 7) << i;
    if (commit) batch.Commit();
  };
  getAll("got", true);
  // Exactly kFiles: f7.txt was replaced, not added, and no temporary file remains.
  EXPECT_EQ(FilesIn("got"), kFiles);
  for (int i = 0; i < kFiles; ++i) {
    const std::string file = Local("got/" + FileName(i));
    EXPECT_EQ(ReadHostFile(file), "base\n") << i;
    // Without options, Get leaves its copies read-only, the replaced one included.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none) << i;
  }
  // The batch ends without Commit, so all the files fetched for it must vanish.
  getAll("dropped", false);
  EXPECT_EQ(FilesIn("dropped"), 0);
}

TEST_F(EngineTest, AGetThatCannotFetchSaysWhyAndWritesNothing) {
  auto ids = AddFiles(2);
  struct Case {
    const char* name;
    sourcesafe::TItemId id;
    int version;
    const char* sql;  // run on the data file first
    sourcesafe::TErrorCode code;
    const char* message;
  };
  // The cases share one database and run in order, so the two that change it come last. The
  // checksum is moved by one within 32 bits, 4294967295 wrapping to 0, so it surely differs.
  // Deleting contents that versions still refer to works because a plain SQLite connection does
  // not enforce foreign keys by default.
  const Case cases[] = {
      {"project", 2, 0, "", sourcesafe::kNotAFile, "$/P is a project, not a file"},
      {"unknown item", 9999, 0, "", sourcesafe::kItemNotFound, "no longer exists"},
      {"unknown version", ids[0], 7, "", sourcesafe::kItemNotFound, "Version 7 not found"},
      {"damaged", ids[0], 0, "UPDATE contents SET crc = (crc + 1) % 4294967296",
       sourcesafe::kUnexpected, "content is damaged"},
      {"missing", ids[1], 0, "DELETE FROM contents", sourcesafe::kUnexpected, "content is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.sql) RunSql(dataFile_, c.sql);
    const ESourceSafeError error =
        ErrorOf([&] { admin_->Get(c.id, Local("got/file.txt"), {.version = c.version}); });
    EXPECT_EQ(error.Code(), c.code);
    EXPECT_NE(error.Message().find(c.message), std::string::npos) << error.Message();
    // Checked after each case, so a file written by one cannot be blamed on a later one.
    EXPECT_EQ(FilesIn("got"), 0);
  }
}

TEST_F(EngineTest, ACheckinWithConflictsWhoseCommitFailsLeavesTheLocalFileAlone) {
  admin_->AddUser("Bob", "");
  auto ids = AddFiles(1);
  auto bob = Open("Bob");
  std::string adminLocal = Local("admin/f0.txt"), bobLocal = Local("bob/f0.txt");
  // Both check out version 1, "base"; each then changes that same line, so Bob's check-in must
  // merge against Admin's version 2 and meets a conflict.
  admin_->Checkout(ids[0], adminLocal, {});
  bob->Checkout(ids[0], bobLocal, {});
  Write("admin/f0.txt", "admin\n");
  admin_->Checkin(ids[0], "", {});
  Write("bob/f0.txt", "bob\n");

  // A check-in with conflicts keeps Bob's check-out and updates its version, and that update
  // springs the trap. It is set only now, after Admin's check-in.
  RunSql(dataFile_, CommitTrap("checkouts", "UPDATE"));
  EXPECT_NE(ErrorOf([&] { bob->Checkin(ids[0], "", {}); }).Message().find("FOREIGN KEY"),
            std::string::npos);
  // Bob's text is untouched, no copy of it was set aside as f0.org, and his check-out still names
  // version 1: neither disk nor database moved.
  EXPECT_EQ(ReadHostFile(bobLocal), "bob\n");
  EXPECT_FALSE(fs::exists(root_ / "bob" / "f0.org"));
  EXPECT_EQ(bob->Checkouts(ids[0]).at(0).version, 1);

  // Without the fault the same check-in records the conflicts.
  RunSql(dataFile_, kNoTrap);
  auto result = bob->Checkin(ids[0], "", {});
  EXPECT_EQ(result.outcome, sourcesafe::TCheckinOutcome::Conflicts);
  // Bob's own text is kept in f0.org, while his working file now holds Admin's line as well.
  EXPECT_EQ(ReadHostFile(root_ / "bob" / "f0.org"), "bob\n");
  EXPECT_NE(ReadHostFile(bobLocal).find("admin\n"), std::string::npos);
  // The check-out now starts from version 2, which the merge has taken in.
  EXPECT_EQ(bob->Checkouts(ids[0]).at(0).version, 2);
}

// A failed Create leaves nothing behind, so the same folder takes the next attempt.
TEST(CreateDatabaseTest, AFailedCreateLeavesTheFolderAsItWas) {
  std::string pattern = (fs::temp_directory_path() / "qrv-ssengine-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  struct TCase {
    const char* what;
    fs::path folder;
    sourcesafe::TCreateOptions options;
    sourcesafe::TErrorCode code;
  };
  auto options = [](const std::string& password, std::size_t memLimit) {
    sourcesafe::TCreateOptions o;
    o.adminPassword = password;
    o.pwhashOpsLimit = 1;
    o.pwhashMemLimit = memLimit;
    return o;
  };
  // The first two differ only in whether the folder was there before, which decides whether it may
  // remain. The third asks for more hashing memory than can be had, so creation fails at the hash
  // and not at the password's length.
  const TCase cases[] = {
      {"password too long, existing folder", root, options(std::string(16, 'x'), 8192),
       sourcesafe::kPasswordTooLong},
      {"password too long, new folder", root / "new", options(std::string(16, 'x'), 8192),
       sourcesafe::kPasswordTooLong},
      {"hashing fails", root, options("pw", std::numeric_limits<std::size_t>::max()),
       sourcesafe::kUnexpected},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ErrorOf([&] { TDatabase::Create(c.folder, c.options); }).Code(), c.code);
    EXPECT_FALSE(fs::exists(c.folder / "ssdata.db"));
    EXPECT_FALSE(fs::exists(c.folder / "srcsafe.ini"));
    // A folder made by the failed attempt must be gone, while one that existed must stay.
    EXPECT_EQ(fs::exists(c.folder), c.folder == root);
  }
  // Uses the folder of two failed attempts: a data file left there would make this raise
  // kItemExists.
  TDatabase::Create(root, options("pw", 8192));
  EXPECT_EQ(TDatabase::Open(root, "Admin", "pw")->UserName(), "Admin");
  fs::remove_all(root);
}

// Nested transactions through the engine's SQLite layer.
class TransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qrv-sqlite-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    db_ = std::make_unique<sourcesafe::TSqlite>(root_ / "t.db", true);
    db_->Exec("CREATE TABLE t(x INTEGER)");
  }
  void TearDown() override {
    // Closes the connection before its files are deleted.
    db_.reset();
    fs::remove_all(root_);
  }
  void Insert(int x) { db_->Query("INSERT INTO t VALUES(?)").Bind(1, x).Run(); }
  int Count() {
    // Through another connection: what is committed.
    sourcesafe::TSqlite other(root_ / "t.db", false);
    auto row = other.Query("SELECT COUNT(*) FROM t");
    row.Step();
    return static_cast<int>(row.Int(0));
  }

  fs::path root_;
  std::unique_ptr<sourcesafe::TSqlite> db_;
};

TEST_F(TransactionTest, AnInnerTransactionWithoutCommitFailsTheOuterOne) {
  using sourcesafe::TTransaction;
  {
    TTransaction outer(*db_, TTransaction::Immediate);
    Insert(1);
    // Unwinding destroys inner before the handler runs, so the outer transaction is already doomed
    // when the error is swallowed.
    try {
      TTransaction inner(*db_, TTransaction::Immediate);
      Insert(2);
      throw std::runtime_error("a part fails");
    } catch (const std::runtime_error&) {
      // swallowed by a caller that goes on
    }
    // Row 1 was inserted properly, but Commit refuses and rolls it back along with row 2.
    EXPECT_EQ(ErrorOf([&] { outer.Commit(); }).Message(),
              "A part of the change failed; nothing was changed");
  }
  EXPECT_EQ(Count(), 0);
  // The next transaction starts clean, and committed inner ones join the outer one.
  {
    TTransaction outer(*db_, TTransaction::Immediate);
    {
      TTransaction inner(*db_, TTransaction::Immediate);
      Insert(3);
      inner.Commit();
    }
    // The inner Commit writes nothing by itself; row 3 becomes visible only with the outer one.
    EXPECT_EQ(Count(), 0);
    outer.Commit();
  }
  EXPECT_EQ(Count(), 1);
}

TEST_F(TransactionTest, TransactionControlThroughExecOrQueryIsRefused) {
  using sourcesafe::TTransaction;
  // The last text puts a harmless insert before the COMMIT, so the refusal must also reach later
  // statements of one Exec.
  for (std::string sql : {"COMMIT", "BEGIN", "BEGIN IMMEDIATE", "ROLLBACK", "END", "SAVEPOINT s",
                          "RELEASE s", "ROLLBACK TO s", "INSERT INTO t VALUES(9); COMMIT"}) {
    SCOPED_TRACE(sql);
    {
      // Never committed, so rows 1 and 9 are rolled back at the end of the block and each text
      // starts with an empty table.
      TTransaction outer(*db_, TTransaction::Immediate);
      Insert(1);
      EXPECT_EQ(ErrorOf([&] { db_->Exec(sql.c_str()); }).Message(),
                "Internal error: transactions are begun and ended by TTransaction only");
      EXPECT_EQ(Count(), 0);  // nothing was committed behind the transaction's back
    }
    if (sql.find(';') != std::string::npos) continue;  // Query takes one statement
    // No transaction is open here, so the refusal does not depend on being inside one.
    EXPECT_NE(ErrorOf([&] { db_->Query(sql.c_str()); }).Message().find("TTransaction only"),
              std::string::npos);
    EXPECT_EQ(Count(), 0);
  }
}

}  // namespace
}  // namespace sstest

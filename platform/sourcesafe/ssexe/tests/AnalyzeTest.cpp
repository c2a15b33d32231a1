// Damage and its messages: SS Analyze finds what is wrong in a database, -F repairs what can be
// repaired, and the exit code says whether the database is sound. Files that are not SourceSafe
// databases, or are missing, are named by their Windows paths.

#include <sqlite3.h>

#include "SsExeFixture.h"

namespace sstest {
namespace {

class SsAnalyzeTest : public SsExeTest {
 protected:
  void SetUp() override {
    SsExeTest::SetUp();
    CreateDatabase();
    ASSERT_EQ(SS({"Create", "$/App"}).exitCode, 0);
    ASSERT_EQ(SS({"CP", "$/App"}).exitCode, 0);
    WriteFile("C:\\Work\\Main.pas", "program Main;\n");
    WriteFile("C:\\Work\\Unit1.pas", "unit Unit1;\n");
    ASSERT_EQ(SS({"Add", "C:\\Work\\Main.pas", "C:\\Work\\Unit1.pas"}).exitCode, 0);
  }

  // Changes the data file behind SS.EXE's back, as a damaged disk or another program would.
  void Tamper(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Host("C:\\VSS\\ssdata.db").c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << "\n"
        << sql;
    sqlite3_free(error);
    sqlite3_close(db);
  }

  // Runs SS Analyze and checks its exit code.
  std::string Analyze(bool repair, int exitCode) {
    const TRun run = repair ? SS({"Analyze", "-F"}) : SS({"Analyze"});
    EXPECT_EQ(run.exitCode, exitCode) << run.out << run.err;
    return run.out + run.err;
  }
};

TEST_F(SsAnalyzeTest, ASoundDatabaseIsSound) {
  EXPECT_EQ(Analyze(false, 0), "The SourceSafe database C:\\VSS is sound\n");
}

TEST_F(SsAnalyzeTest, RepairsWhatCanBeRepairedAndSaysWhatCannot) {
  const struct {
    const char* what;
    const char* sql;
    const char* problem;  // in the report without -F
    bool repairable;
  } cases[] = {
      {"a check-out of a user that is gone",
       "INSERT INTO checkouts(physical, user, machine, local_spec, date, version, comment, "
       "exclusive) SELECT physical, 'Ghost', 'PC', 'C:\\x', 0, 1, '', 1 FROM entries "
       "WHERE name = 'Main.pas'",
       "$/App/Main.pas is checked out by Ghost, who is no longer a user", true},
      // An index declared in another order than its rows were stored in: the index no longer
      // finds rows that are there, as after a torn write.
      {"an index out of step with its table",
       "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = "
       "'CREATE INDEX versions_ord ON versions(ord DESC)' WHERE name = 'versions_ord'",
       "versions_ord", true},
      {"a name whose look-up key is wrong",
       "UPDATE entries SET fold = 'x' WHERE name = 'Unit1.pas'",
       "$/App/Unit1.pas has a wrong look-up key", true},
      {"a version whose content changed",
       "UPDATE contents SET data = CAST('program Evil;' || char(10) AS BLOB) WHERE id = 1",
       "$/App/Main.pas version 1: the stored content does not match its checksum", false},
      {"a reference to a missing file",
       "PRAGMA foreign_keys = OFF; INSERT INTO checkouts(physical, user, machine, local_spec, "
       "date, version, comment, exclusive) VALUES(999, 'Admin', 'PC', 'C:\\x', 0, 1, '', 1)",
       "refers to a missing row of physical", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Tamper(c.sql);
    const std::string found = Analyze(false, 100);
    EXPECT_NE(found.find("Problem: "), std::string::npos) << found;
    EXPECT_NE(found.find(c.problem), std::string::npos) << found;
    EXPECT_NE(found.find("SS Analyze -F repairs what it can"), std::string::npos) << found;
    const std::string repaired = Analyze(true, c.repairable ? 0 : 100);
    if (c.repairable) {
      EXPECT_NE(repaired.find("Repaired: "), std::string::npos) << repaired;
      EXPECT_EQ(Analyze(false, 0), "The SourceSafe database C:\\VSS is sound\n");
    } else {
      EXPECT_NE(repaired.find(c.problem), std::string::npos) << repaired;
      EXPECT_NE(repaired.find("cannot be repaired"), std::string::npos) << repaired;
    }
  }
}

TEST_F(SsAnalyzeTest, TheRepairedDatabaseWorks) {
  Tamper("UPDATE entries SET fold = 'x' WHERE name = 'Unit1.pas'");
  EXPECT_EQ(SS({"Get", "Unit1.pas"}).exitCode, 100);  // the key finds nothing
  Analyze(true, 0);
  EXPECT_EQ(SS({"Get", "Unit1.pas", "-GWR"}).exitCode, 0);
}

TEST_F(SsAnalyzeTest, FilesThatAreNoDatabaseAreNamedByTheirWindowsPath) {
  // An empty data file, and one of another program.
  for (const char* content : {"", "This is not a database, it is a letter.\n"}) {
    SCOPED_TRACE(content);
    fs::permissions(Host("C:\\VSS\\ssdata.db"), fs::perms::owner_write, fs::perm_options::add);
    fs::remove(Host("C:\\VSS\\ssdata.db-wal"));
    fs::remove(Host("C:\\VSS\\ssdata.db-shm"));
    WriteFile("C:\\VSS\\ssdata.db", content);
    for (const char* command : {"Whoami", "Analyze"}) {
      const TRun run = SS({command});
      EXPECT_EQ(run.exitCode, 100) << command;
      EXPECT_EQ(run.err, "C:\\VSS\\ssdata.db is not a SourceSafe database\n") << command;
    }
  }
  fs::remove(Host("C:\\VSS\\ssdata.db"));
  const TRun missing = SS({"Whoami"});
  EXPECT_EQ(missing.exitCode, 100);
  EXPECT_EQ(missing.err,
            "The SourceSafe database C:\\VSS\\srcsafe.ini has no data file C:\\VSS\\ssdata.db\n");
  EXPECT_EQ(missing.err.find(root_.string()), std::string::npos);
  fs::remove(Host("C:\\VSS\\srcsafe.ini"));
  EXPECT_EQ(SS({"Whoami"}).err, "The SourceSafe database C:\\VSS\\srcsafe.ini does not exist\n");
}

}  // namespace
}  // namespace sstest

// SS.EXE without SSDIR uses the database that the srcsafe.ini in its own folder names, as
// SourceSafe's command-line program does; without one it says how to name a database.

#include "SsExeFixture.h"

namespace sstest {
namespace {

class SsDefaultDatabaseTest : public SsExeTest {
 protected:
  void SetUp() override {
    SsExeTest::SetUp();
    CreateDatabase();
    login_.erase("SSDIR");
    // A copy of SS.EXE in a folder of its own, so that its srcsafe.ini is this test's.
    fs::create_directories(Host("C:\\SS"));
    fs::copy_file(SsExePath(), Host("C:\\SS\\SS.EXE"));
    program_ = Host("C:\\SS\\SS.EXE");
  }
};

TEST_F(SsDefaultDatabaseTest, TheSrcSafeIniBesideSsExeNamesTheDatabase) {
  for (const char* value : {"C:\\VSS", "C:\\VSS\\srcsafe.ini", "..\\VSS"}) {
    SCOPED_TRACE(value);
    WriteFile("C:\\SS\\srcsafe.ini",
              std::string("; the default database\r\nDatabase_Path = ") + value + "\r\n");
    const TRun run = SS({"Whoami"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Admin\n");
  }
  // SSDIR still wins.
  EXPECT_EQ(SS({"Whoami"}, {{"SSDIR", "C:\\Nowhere"}}).exitCode, 100);
}

TEST_F(SsDefaultDatabaseTest, WithoutOneItSaysHowToNameADatabase) {
  for (const char* ini : {"", "Data_File = ssdata.db\n"}) {
    SCOPED_TRACE(ini);
    if (*ini) WriteFile("C:\\SS\\srcsafe.ini", ini);
    const TRun run = SS({"Whoami"});
    EXPECT_EQ(run.exitCode, 100);
    EXPECT_EQ(run.err,
              "No SourceSafe database: set SSDIR to the folder of srcsafe.ini, or name it with "
              "\"Database_Path = <folder>\" in C:\\SS\\srcsafe.ini\n");
  }
}

}  // namespace
}  // namespace sstest

// Projects and the mapping of local files, against a real SourceSafe database.

#include <gtest/gtest.h>

#include <string>

#include "SourceSafeTestSupport.h"
#include "addin/core/EQRVException.h"
#include "addin/sourcesafe/QRVProjectPaths.h"
#include "win/Files.h"

namespace qrv {
namespace {

class ProjectPathsTest : public testing::SourceSafeTest {
 protected:
  void SetUp() override {
    SourceSafeTest::SetUp();
    InstallSourceSafe();
  }

  // Adds a local file to a project of the database.
  void AddFile(const std::string& project, const std::string& localFile) {
    ASSERT_TRUE(win::ForceDirectories(rtl::ExtractFileDir(localFile)));
    ASSERT_TRUE(win::WriteFileText(localFile, "unit x;\n"));
    ForceVSSProject(Database(), project)->Add(localFile, "", 0);
  }

  static std::string SpecOf(const ssapi::ComPtr<ssapi::IVSSItem>& item) {
    return item ? item->Spec() : "<none>";
  }
};

TEST_F(ProjectPathsTest, OnlyProjectsAreFound) {
  AddFile("/App", "C:\\Work\\App\\Main.pas");
  EXPECT_EQ(SpecOf(FindVSSProject(Database(), "/App")), "$/App");
  EXPECT_EQ(SpecOf(FindVSSProject(Database(), "$/app")), "$/App");
  EXPECT_EQ(SpecOf(FindVSSProject(Database(), "/")), "$/");
  EXPECT_EQ(SpecOf(FindVSSProject(Database(), "/App/Main.pas")), "<none>");  // a file
  EXPECT_EQ(SpecOf(FindVSSProject(Database(), "/Nowhere")), "<none>");
  EXPECT_EQ(SpecOf(FindVSSProject(Database(), "/App/Main.pas/x")), "<none>");
}

TEST_F(ProjectPathsTest, ForcingAProjectMakesTheMissingParentsFirst) {
  ASSERT_EQ(SpecOf(FindVSSProject(Database(), "/A")), "<none>");
  EXPECT_EQ(SpecOf(ForceVSSProject(Database(), "$/A/B/C")), "$/A/B/C");
  EXPECT_EQ(SpecOf(FindVSSProject(Database(), "/A")), "$/A");
  EXPECT_EQ(SpecOf(FindVSSProject(Database(), "/A/B")), "$/A/B");

  // Existing projects are found, not made again; a missing leaf below them is made.
  EXPECT_EQ(SpecOf(ForceVSSProject(Database(), "/A/B")), "$/A/B");
  EXPECT_EQ(SpecOf(ForceVSSProject(Database(), "/A/B/D/")), "$/A/B/D");
  EXPECT_EQ(ForceVSSProject(Database(), "/A")->Items(false)->Count(), 1);
  EXPECT_EQ(ForceVSSProject(Database(), "/A/B")->Items(false)->Count(), 2);

  // The parent of /X is empty, which is the root.
  EXPECT_EQ(SpecOf(ForceVSSProject(Database(), "/X")), "$/X");
  EXPECT_EQ(SpecOf(ForceVSSProject(Database(), "")), "$/");
  EXPECT_EQ(SpecOf(ForceVSSProject(Database(), "$")), "$/");
}

TEST_F(ProjectPathsTest, SourceSafesOwnErrorsPassOn) {
  AddFile("/App", "C:\\Work\\App\\Main.pas");
  // A file stands where a project would have to be made.
  try {
    ForceVSSProject(Database(), "/App/Main.pas/Sub");
    FAIL() << "no error";
  } catch (const EQRVException& e) {
    FAIL() << "SourceSafe's error expected, got " << e.Message();
  } catch (const rtl::Exception& e) {
    EXPECT_FALSE(e.Message().empty());
  }
}

TEST_F(ProjectPathsTest, WithoutARootNothingCanBeMade) {
  // A database object that was never opened has no projects at all.
  ssapi::ComPtr<ssapi::IVSSDatabase> closed = ssapi::CreateVSSDatabase();
  EXPECT_EQ(SpecOf(ForceVSSProject(*closed, "/")), "<none>");
  try {
    ForceVSSProject(*closed, "/A/B");
    FAIL() << "no error";
  } catch (const EQRVException& e) {
    EXPECT_EQ(e.Message(), "Cannot Create SubProject /");
  }
}

TEST_F(ProjectPathsTest, LocalFilesMapBelowTheTiedProject) {
  AddFile("/App", "C:\\Work\\App\\Main.pas");
  AddFile("/App/Forms", "C:\\Work\\App\\Forms\\About.pas");
  AddFile("/Common", "C:\\Work\\Common\\Util.pas");
  ForceVSSProject(Database(), "/App/Units");
  const TVSSProjectTie project{"C:\\Work\\App\\App.dpr", FindVSSProject(Database(), "/App"),
                               ssapi::ComPtr<ssapi::IVSSDatabase>(&Database())};

  struct Case {
    const char* local;
    const char* spec;  // the planned SourceSafe path
    bool database;     // the project's database is taken
    const char* item;  // the SourceSafe file found, or "<none>"
  };
  const Case cases[] = {
      {"C:\\Work\\App\\Main.pas", "/App/Main.pas", true, "$/App/Main.pas"},
      {"c:\\work\\APP\\main.pas", "/App/main.pas", true, "$/App/Main.pas"},
      {"C:\\Work\\App\\Forms\\About.pas", "/App/Forms/About.pas", true, "$/App/Forms/About.pas"},
      {"C:\\Work\\Common\\Util.pas", "/Common/Util.pas", true, "$/Common/Util.pas"},
      // Planned, not in SourceSafe.
      {"C:\\Work\\App\\New.pas", "/App/New.pas", true, "<none>"},
      {"C:\\Work\\Other\\New.pas", "/Other/New.pas", true, "<none>"},
      // A project where the file would be is no file.
      {"C:\\Work\\App\\Units", "/App/Units", true, "<none>"},
      // Above the root of SourceSafe: planned, nothing looked up.
      {"C:\\Outside.pas", "/../Outside.pas", false, "<none>"},
      // Another drive has no SourceSafe path.
      {"D:\\Other\\X.pas", "", false, "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.local);
    std::optional<TVSSMapping> mapping = MapLocalToVSS(c.local, project);
    ASSERT_TRUE(mapping.has_value());
    EXPECT_EQ(mapping->Spec, c.spec);
    EXPECT_EQ(mapping->Database.get() == &Database(), c.database);
    EXPECT_EQ(SpecOf(mapping->Item), c.item);
  }
}

TEST_F(ProjectPathsTest, ARootTieAndAnUntiedAssociation) {
  AddFile("/", "C:\\Work\\Main.pas");
  const TVSSProjectTie root{"C:\\Work\\Root.dpr", FindVSSProject(Database(), "/"),
                            ssapi::ComPtr<ssapi::IVSSDatabase>(&Database())};
  std::optional<TVSSMapping> mapping = MapLocalToVSS("C:\\Work\\Main.pas", root);
  ASSERT_TRUE(mapping.has_value());
  EXPECT_EQ(mapping->Spec, "/Main.pas");
  EXPECT_EQ(SpecOf(mapping->Item), "$/Main.pas");
  mapping = MapLocalToVSS("C:\\Work\\Sub\\X.pas", root);
  EXPECT_EQ(mapping->Spec, "/Sub/X.pas");
  EXPECT_EQ(MapLocalToVSS("C:\\Main.pas", root)->Spec, "/../Main.pas");

  // Without a SourceSafe project the association maps nothing.
  const TVSSProjectTie untied{"C:\\Work\\App\\App.dpr", nullptr,
                              ssapi::ComPtr<ssapi::IVSSDatabase>(&Database())};
  EXPECT_FALSE(MapLocalToVSS("C:\\Work\\App\\Main.pas", untied).has_value());
}

}  // namespace
}  // namespace qrv

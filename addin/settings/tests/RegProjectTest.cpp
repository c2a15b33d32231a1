// The per-project settings file "vss.qrv": where the tie to SourceSafe is read from, and the
// conversion of the older per-project file with the user's answers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SettingsTestSupport.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegProject.h"
#include "rtl/StringList.h"
#include "vcl/RobotGTest.h"
#include "win/Files.h"

namespace qrv {
namespace {

// The trailing backslash leaves no file name after the folder. A project opened with this path
// works on the section "Default" of the same "vss.qrv".
constexpr const char* kFolder = "C:\\Work\\App\\";
constexpr const char* kProject = "C:\\Work\\App\\App.dpr";
constexpr const char* kSettings = "C:\\Work\\App\\vss.qrv";
constexpr const char* kOldFile = "C:\\Work\\App\\App.vss";
constexpr const char* kConvertQuestion =
    "This project was managed by an old version of Quorvane\rWould you like to convert it to the "
    "new version?";
constexpr const char* kDeleteQuestion = "Delete old Quorvane file?";
// The path keeps its "$" here so that the conversion has something to strip: "$/App" must come out
// as "/App".
constexpr const char* kOldContent =
    "[VssProj]\r\nVssPath=$/App\r\nSrcSafeIni=C:\\VSS\\Data\\srcsafe.ini\r\n";

class RegProjectTest : public testing::SettingsTest {
 protected:
  // The base class goes first because it sets the prefix under which the Windows paths of the test
  // are created.
  void SetUp() override {
    SettingsTest::SetUp();
    ASSERT_TRUE(win::ForceDirectories(kFolder));
  }
  // A failed ASSERT_TRUE leaves just this helper, so the calling test goes on and may report
  // follow-up failures.
  static void Write(const std::string& path, const std::string& text) {
    ASSERT_TRUE(win::WriteFileText(path, text));
  }
  // The marker "<missing>" keeps a file that could not be read apart from an empty one in a
  // comparison.
  static std::string Read(const std::string& path) {
    return win::ReadFileText(path).value_or("<missing>");
  }
  // The caller owns the object. Opening the same path again shows what an earlier object left
  // behind, including the answers to its questions.
  static std::unique_ptr<TRegProject> Open(const std::string& path = kProject) {
    return QRVRegFactory()->CreateRegProject(path);
  }
};

TEST_F(RegProjectTest, PathFallsBackToDefaultThenTheFirstSectionButTheDatabaseDoesNot) {
  struct Case {
    const char* name;
    const char* file;
    const char* path;
    const char* database;
  };
  // In "default" the path comes from [default], but its SCDB is ignored and the database stays
  // empty. In "first section" the own section exists with an empty SCPATH, which counts as not
  // set, so "$/Other" is taken from the top of the file.
  const Case cases[] = {
      {"own section",
       "[Other.dpr]\nSCPATH=$/Other\n[Default]\nSCPATH=$/Dflt\n[App.dpr]\n"
       "SCPATH=$/App\nSCDB=C:\\VSS\\Data\\srcsafe.ini\n",
       "$/App", "C:\\VSS\\Data\\srcsafe.ini"},
      {"default",
       "[Other.dpr]\nSCPATH=$/Other\n[default]\nSCPATH=$/Dflt\nSCDB=C:\\D\\srcsafe.ini\n", "$/Dflt",
       ""},
      {"first section",
       "[Other.dpr]\nSCPATH=$/Other\nSCDB=C:\\O\\srcsafe.ini\n[App.dpr]\nSCPATH=\n", "$/Other", ""},
      {"section names ignore case", "[APP.DPR]\nscpath=/App\nscdb=C:\\X\\srcsafe.ini\n", "/App",
       "C:\\X\\srcsafe.ini"},
      {"no file", nullptr, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a settings file. Otherwise "no file" would still find the one
    // written by the case before it.
    win::DeleteFile(kSettings);
    if (c.file) Write(kSettings, c.file);
    auto project = Open();
    EXPECT_EQ(project->GetSection(), "App.dpr");
    EXPECT_EQ(project->GetVSSPath(), c.path);
    EXPECT_EQ(project->GetDatabaseIni(), c.database);
  }
  // This relies on the last case being the one without a file. A case with a file added after it
  // would make the check fail.
  EXPECT_FALSE(win::FileExists(kSettings)) << "reading must not create the file";
}

TEST_F(RegProjectTest, FolderUsesDefaultAndWritesGoIntoTheOwnSection) {
  auto folder = Open(kFolder);
  EXPECT_EQ(folder->GetSection(), "Default");
  EXPECT_EQ(folder->GetFileName(), kSettings);
  folder->SetVSSPath("$/App");
  auto project = Open();
  EXPECT_EQ(project->GetVSSPath(), "$/App");  // through "Default"
  // The path was found through "Default", yet the write goes into [App.dpr]. The text below shows
  // that SCPATH is not copied there along with it.
  project->SetDatabaseIni("C:\\VSS\\Data\\srcsafe.ini");
  project->AddOtherFile("/App/Readme.txt");
  project->AddOtherFile("/Shared/Logo.bmp");
  // The whole text is compared, so section order, blank lines and line ends count too. Other files
  // are stored as keys with the value 1 in a section named after the project plus "-Files".
  EXPECT_EQ(Read(kSettings),
            "[Default]\r\nSCPATH=$/App\r\n\r\n[App.dpr]\r\nSCDB=C:\\VSS\\Data\\srcsafe.ini\r\n"
            "\r\n[App.dpr-Files]\r\n/App/Readme.txt=1\r\n/Shared/Logo.bmp=1\r\n");
  rtl::TStringList others;
  // The entry has to be gone afterwards, which shows that GetOtherFiles replaces the list instead
  // of adding to it.
  others.Add("stale entry");
  project->GetOtherFiles(others);
  EXPECT_EQ(others.Text(), "/App/Readme.txt\r\n/Shared/Logo.bmp\r\n");
  // The list still holds two names from the project. The folder has none recorded, so the count of
  // 0 also proves the clearing for an empty result.
  folder->GetOtherFiles(others);
  EXPECT_EQ(others.Count(), 0);
}

TEST_F(RegProjectTest, ConversionStripsTheDollarAndNoToDeleteKeepsBothFiles) {
  Write(kOldFile, kOldContent);
  {
    // The block ends this robot and the project before the quiet robot below takes over.
    vcl::TTestRobot robot;
    robot.ExpectMessage(kConvertQuestion, vcl::mrYes).ExpectMessage(kDeleteQuestion, vcl::mrNo);
    auto project = Open();
    EXPECT_EQ(project->GetVSSPath(), "/App");
    EXPECT_EQ(project->GetDatabaseIni(), "C:\\VSS\\Data\\srcsafe.ini");
  }
  EXPECT_EQ(Read(kOldFile), kOldContent);
  // "vss.qrv" exists now: later opens neither ask nor convert again.
  vcl::TTestRobot quiet;
  EXPECT_EQ(Open()->GetVSSPath(), "/App");
}

TEST_F(RegProjectTest, NoToConversionLeavesBothFilesAsTheyAre) {
  Write(kOldFile, kOldContent);
  vcl::TTestRobot robot;
  robot.ExpectMessage(kConvertQuestion, vcl::mrNo);
  EXPECT_EQ(Open()->GetVSSPath(), "");
  EXPECT_FALSE(win::FileExists(kSettings));
  EXPECT_EQ(Read(kOldFile), kOldContent);
  // The flag is read through the folder, for which the robot has no further question prepared. It
  // shows that a No is not stored as an automatic answer.
  EXPECT_FALSE(Open(kFolder)->GetAutoConvert());
}

TEST_F(RegProjectTest, YesToAllAnswersAreRememberedForLaterOldFiles) {
  Write(kOldFile, kOldContent);
  {
    vcl::TTestRobot robot;
    robot.ExpectMessage(kConvertQuestion, vcl::mrYesToAll)
        .ExpectMessage(kDeleteQuestion, vcl::mrYesToAll);
    Open();
  }
  EXPECT_FALSE(win::FileExists(kOldFile));
  // New objects report both flags, so the answers were stored outside the object that asked.
  EXPECT_TRUE(Open(kFolder)->GetAutoConvert());
  EXPECT_TRUE(Open(kFolder)->GetAutoDelete());

  // A second project elsewhere is converted and its old file deleted without a question.
  ASSERT_TRUE(win::ForceDirectories("C:\\Work\\Tool"));
  // This path has no "$" in front and must come through the conversion unchanged as "/Tool".
  Write("C:\\Work\\Tool\\Tool.vss", "[VssProj]\r\nVssPath=/Tool\r\nSrcSafeIni=C:\\T.ini\r\n");
  vcl::TTestRobot quiet;
  auto tool = Open("C:\\Work\\Tool\\Tool.dpr");
  EXPECT_EQ(tool->GetVSSPath(), "/Tool");
  EXPECT_EQ(tool->GetDatabaseIni(), "C:\\T.ini");
  EXPECT_FALSE(win::FileExists("C:\\Work\\Tool\\Tool.vss"));
}

// Counterpart to the test above: a plain Yes has the same effect on this old file, but both
// automatic flags stay off.
TEST_F(RegProjectTest, YesDeletesTheOldFileWithoutRememberingTheAnswer) {
  Write(kOldFile, kOldContent);
  vcl::TTestRobot robot;
  robot.ExpectMessage(kConvertQuestion, vcl::mrYes).ExpectMessage(kDeleteQuestion, vcl::mrYes);
  Open();
  EXPECT_FALSE(win::FileExists(kOldFile));
  EXPECT_FALSE(Open(kFolder)->GetAutoConvert());
  EXPECT_FALSE(Open(kFolder)->GetAutoDelete());
}

}  // namespace
}  // namespace qrv

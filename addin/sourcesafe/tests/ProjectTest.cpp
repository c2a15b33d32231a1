// Project associations against a real database and real project folders: where the tie is read
// from and written back, the tracker of the IDE's current project, and the associated-files rules.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AssociationTestSupport.h"
#include "addin/core/EAssertionFailed.h"
#include "addin/settings/TRegAssoc.h"
#include "addin/settings/TRegProject.h"
#include "addin/sourcesafe/TQRVActiveProjects.h"
#include "addin/sourcesafe/TQRVAssoc.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "rtl/StringList.h"
#include "vcl/RobotGTest.h"

namespace qrv {
namespace {

// Projects are made from a path through the factory, then compared by the SourceSafe project they
// hold and by the exact text left in the settings file. Tests that depend on that file put it in
// place or delete it before calling Make. The later tests cover the containers, where the tracker
// owns its projects and the plain list does not, and the expansion of file patterns. The count of
// live projects is not tied to one object, so the tests compare it with a value taken beforehand.
class ProjectTest : public testing::AssociationTest {
 protected:
  // The caller owns the result; a project made inside an expression is freed when that statement
  // ends.
  static std::unique_ptr<TQRVProject> Make(const std::string& path) {
    return QRVFactory()->CreateProject(path);
  }
  static std::string Spec(const TQRVProject& project) {
    return project.HasVSSProject() ? project.GetVSSProject()->Spec() : "<none>";
  }
};

TEST_F(ProjectTest, DefaultOnlyFileTiesEveryProjectAndTheFirstOpenMakesItTheProjectsOwn) {
  Write(kSettings, "[Default]\r\nSCPATH=$/App\r\n");
  vcl::TTestRobot noDialog;
  auto app = Make(kProject);
  auto tool = Make("C:\\Work\\App\\Tool.dpr");
  EXPECT_EQ(Spec(*app), "$/App");
  EXPECT_EQ(Spec(*tool), "$/App");
  // Without "SCDB" the current database was used; its path is now written.
  const std::string ini = app->GetDatabase()->SrcSafeIni();
  EXPECT_TRUE(rtl::SameFileName(ini, kIni)) << ini;
  // The whole text is compared: "[Default]" has to survive, and the new sections follow in the
  // order in which the projects were made.
  EXPECT_EQ(Read(kSettings),
            "[Default]\r\nSCPATH=$/App\r\n\r\n[App.dpr]\r\nSCPATH=$/App\r\nSCDB=" + ini +
                "\r\n\r\n[Tool.dpr]\r\nSCPATH=$/App\r\nSCDB=" + ini + "\r\n");
}

TEST_F(ProjectTest, ConvertedPathWithoutDollarIsLookedUpAndKeptAsItIs) {
  // With the settings file gone, the old App.vss is the tie left to find.
  win::DeleteFile(kSettings);
  Write("C:\\Work\\App\\App.vss",
        std::string("[VssProj]\r\nVssPath=$/App\r\nSrcSafeIni=") + kIni + "\r\n");
  {
    // The block ends this robot before the next one starts, so the second opening runs with no
    // answers prepared.
    vcl::TTestRobot robot;
    robot.ExpectMessage("Would you like to convert it", vcl::mrYes)
        .ExpectMessage("Delete old Quorvane file?", vcl::mrYes);
    EXPECT_EQ(Spec(*Make(kProject)), "$/App");
  }
  const std::string written = Read(kSettings);
  // The file holds "/App" while the project reports "$/App": the lookup accepts the short form,
  // and the second opening must not rewrite it.
  EXPECT_NE(written.find("SCPATH=/App\r\n"), std::string::npos) << written;
  vcl::TTestRobot noDialog;
  EXPECT_EQ(Spec(*Make(kProject)), "$/App");
  EXPECT_EQ(Read(kSettings), written);
}

TEST_F(ProjectTest, NothingToTieLeavesTheProjectUntiedAndTheFileUnchanged) {
  vcl::TTestRobot noDialog;
  struct Case {
    const char* name;
    const char* settings;  // nullptr: no file
  };
  const Case cases[] = {
      {"no file", nullptr},
      {"path the database does not hold",
       "[App.dpr]\r\nSCPATH=$/Gone\r\nSCDB=C:\\VSS\\Data\\srcsafe.ini\r\n"},
      {"another project's section only", "[Other.dpr]\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts without a settings file, so nothing from the row before can supply a tie.
    win::DeleteFile(kSettings);
    if (c.settings) Write(kSettings, c.settings);
    auto project = Make(kProject);
    EXPECT_FALSE(project->HasVSSProject());
    // The section is named after the project file even when it holds no tie, ready for a later
    // association.
    EXPECT_EQ(project->GetSettings()->GetSection(), "App.dpr");
    if (c.settings)
      EXPECT_EQ(Read(kSettings), c.settings);
    else
      EXPECT_FALSE(win::FileExists(kSettings));
  }
}

TEST_F(ProjectTest, EmptyPathGivesABareProjectAndBlanksAreRefused) {
  auto bare = Make("");
  EXPECT_EQ(bare->GetSettings(), nullptr);
  EXPECT_FALSE(bare->HasVSSProject());
  // Taken while the bare project is alive, so the comparison at the end isolates the refused ones.
  const int live = LiveProjectCount();
  // Blanks at the front, at the end and alone are covered; a single blank is not treated as the
  // empty path.
  for (const char* path : {" C:\\Work\\App\\App.dpr", "C:\\Work\\App\\App.dpr ", " "}) {
    SCOPED_TRACE(path);
    try {
      Make(path);
      // ADD_FAILURE lets the loop go on to the next path, where FAIL would leave the test.
      ADD_FAILURE() << "accepted";
    } catch (const EAssertionFailed& e) {
      EXPECT_STREQ(e.what(), "Assertion failure");
    }
  }
  // A refused project must not stay counted, or AssertNoLiveProjects would report an object that
  // does not exist.
  EXPECT_EQ(LiveProjectCount(), live);
}

TEST_F(ProjectTest, AssociateWritesTheTieAndAProjectFromSourceSafeHasNoSettings) {
  win::DeleteFile(kSettings);
  auto project = Make(kProject);
  ASSERT_FALSE(project->HasVSSProject());
  ssapi::ComPtr<ssapi::IVSSDatabase> database(&Database());
  auto item = Database().VSSItem("/App", false);
  // A tie needs a SourceSafe item. The refused call comes first, so the file text checked below
  // also shows that it left nothing behind.
  EXPECT_THROW(AssociateProject(*project, nullptr, database), EAssertionFailed);
  AssociateProject(*project, item, database);
  EXPECT_EQ(Spec(*project), "$/App");
  EXPECT_EQ(Read(kSettings),
            "[App.dpr]\r\nSCPATH=$/App\r\nSCDB=" + Database().SrcSafeIni() + "\r\n");

  // The working folder is set first because the new project's path is built from it, with
  // "Default" in place of a file name.
  item->SetLocalSpec("C:\\Work\\Checkout");
  auto fromVCS = QRVFactory()->CreateProjectFromVCS(item, database);
  EXPECT_EQ(fromVCS->GetProjectPath(), "C:\\Work\\Checkout\\Default");
  EXPECT_EQ(fromVCS->GetSettings(), nullptr);
  EXPECT_EQ(Spec(*fromVCS), "$/App");
}

TEST_F(ProjectTest, LiveProjectsAreCountedUntilFreed) {
  const int before = LiveProjectCount();
  {
    auto a = Make("");
    auto b = Make(kProject);
    EXPECT_EQ(LiveProjectCount(), before + 2);
    // The message carries the total count, so its text is known only when no project was alive
    // before: the two made here give 2.
    if (before == 0) {
      try {
        AssertNoLiveProjects();
        ADD_FAILURE() << "no assertion";
      } catch (const EAssertionFailed& e) {
        EXPECT_STREQ(e.what(), "PCount is 2");
      }
    }
  }
  EXPECT_EQ(LiveProjectCount(), before);
}

TEST_F(ProjectTest, TrackerFollowsTheIdesProjectWithOneEntryPerPathWhateverItsCase) {
  hostide::TIde& ide = Ide();
  auto tracker = QRVFactory()->CreateActiveProjects();
  EXPECT_EQ(tracker->GetCurrentProject(), nullptr);  // no project open

  ASSERT_TRUE(ide.OpenProject(kProject));
  TQRVProject* current = tracker->GetCurrentProject();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->GetProjectPath(), kProject);
  EXPECT_EQ(current->GetDatabase()->CurrentProject(), "$/App");
  // Asking again returns the same object, so the project is not rebuilt on each call.
  EXPECT_EQ(tracker->GetCurrentProject(), current);
  EXPECT_TRUE(tracker->IsProjectChanged(""));
  EXPECT_TRUE(tracker->IsProjectChanged("c:\\work\\app\\app.dpr"));  // compared exactly
  EXPECT_FALSE(tracker->IsProjectChanged(kProject));

  // The database's current project is set only when a project is newly selected.
  current->GetDatabase()->SetCurrentProject("$/Common");
  EXPECT_EQ(tracker->GetCurrentProject(), current);
  EXPECT_EQ(current->GetDatabase()->CurrentProject(), "$/Common");

  // The same project under another case replaces the entry and stays current.
  EXPECT_EQ(tracker->Add(Make("C:\\WORK\\APP\\APP.DPR")), 0);
  EXPECT_EQ(tracker->Count(), 1);
  EXPECT_EQ(tracker->GetProject(0)->GetProjectPath(), "C:\\WORK\\APP\\APP.DPR");
  // The tracker is asked again because the old pointer belonged to the replaced entry. The IDE
  // still has the project open under its first spelling, and the lookup finds the upper-case entry
  // for it.
  TQRVProject* replaced = tracker->GetCurrentProject();
  EXPECT_EQ(replaced, tracker->GetProject(0));
  EXPECT_EQ(tracker->Count(), 1);
  EXPECT_EQ(tracker->Add(nullptr), -1);

  ASSERT_TRUE(ide.CloseProject());
  EXPECT_EQ(tracker->GetCurrentProject(), nullptr);
  EXPECT_EQ(tracker->Count(), 1);  // kept for the next time
  // Counted after the IDE closed the project, so the drop by one comes from Clear freeing the kept
  // entry.
  const int live = LiveProjectCount();
  tracker->Clear();
  EXPECT_EQ(tracker->Count(), 0);
  EXPECT_EQ(LiveProjectCount(), live - 1);
}

TEST_F(ProjectTest, PlainProjectListDoesNotOwnItsProjects) {
  auto project = Make("");
  {
    // The inner block destroys the list while the project is still held outside; a list that freed
    // its entries would make the last check read a dead object.
    auto list = QRVFactory()->CreateProjects();
    EXPECT_EQ(list->Add(project.get()), 0);
    EXPECT_EQ(list->Add(nullptr), -1);
    EXPECT_EQ(list->GetProject(0), project.get());
    EXPECT_THROW(list->GetProject(1), EAssertionFailed);
  }
  EXPECT_EQ(project->GetProjectPath(), "");  // still alive after the list went
}

TEST_F(ProjectTest, AssociatedFilesExpandEachPatternForTheBaseName) {
  {
    auto settings = QRVRegFactory()->CreateRegAssoc();
    rtl::TStringList patterns;
    // "*" stands for the base name, and a pattern without it is appended to that name: ".dcr"
    // gives "Main.dcr". A folder in the pattern is taken below the file's own folder.
    patterns.SetText("*.dfm\r\n.dcr\r\n*_tlb.pas\r\nsub\\*.res\r\n");
    settings->WriteAssociations(".pas", patterns);
  }
  auto assoc = QRVFactory()->CreateAssoc();
  rtl::TStringList files;
  // An entry already present shows that results are appended to the caller's list.
  files.Add("kept");
  // The upper-case extension must still find the patterns stored under ".pas".
  assoc->GetAssociatedFiles("C:\\Work\\App\\Main.PAS", files);
  EXPECT_EQ(files.Text(),
            "kept\r\nC:\\Work\\App\\Main.dfm\r\nC:\\Work\\App\\Main.dcr\r\n"
            "C:\\Work\\App\\Main_tlb.pas\r\nC:\\Work\\App\\sub\\Main.res\r\n");
  files.Clear();
  // Rules work in one direction: Main.dfm does not lead back to Main.pas, and a name without an
  // extension matches nothing.
  assoc->GetAssociatedFiles("C:\\Work\\App\\Main.dfm", files);
  assoc->GetAssociatedFiles("C:\\Work\\App\\README", files);
  EXPECT_EQ(files.Count(), 0);
  EXPECT_EQ(assoc->GetAssociatedFile("C:\\Work\\App\\App.dpr", "*.res"), "C:\\Work\\App\\App.res");
  // Only the first "*" is replaced, so the second stays in the result.
  EXPECT_EQ(assoc->GetAssociatedFile("C:\\Work\\App\\App.dpr", "**.x"), "C:\\Work\\App\\App*.x");

  EXPECT_TRUE(assoc->IsEnabled());
  // The switch is set through a separate settings object, and the existing assoc must see it, so
  // the state cannot be fixed at creation.
  QRVRegFactory()->CreateRegAssoc()->SetDisableAssoc(true);
  EXPECT_FALSE(assoc->IsEnabled());
}

}  // namespace
}  // namespace qrv

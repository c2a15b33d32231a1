// Items and file lists against a real database and real project folders: how a local file finds
// its SourceSafe path, the list's one entry per path, the tracker of the editor's file, and how
// each host variant makes the IDE take a file up again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AssociationTestSupport.h"
#include "addin/core/EAssertionFailed.h"
#include "addin/core/EQRVException.h"
#include "addin/sourcesafe/TQRVActiveFiles.h"
#include "addin/sourcesafe/TQRVActiveProjects.h"
#include "addin/sourcesafe/TQRVD4Item.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "hostide/Module.h"
#include "vcl/RobotGTest.h"

namespace qrv {
namespace {

const char* StateName(TQRVFileState state) {
  switch (state) {
    case TQRVFileState::NotInSourceSafe:
      return "not in SourceSafe";
    case TQRVFileState::CheckedIn:
      return "checked in";
    case TQRVFileState::CheckedOutOther:
      return "checked out by another user";
    case TQRVFileState::CheckedOutMe:
      return "checked out by me";
  }
  return "?";
}

class ItemTest : public testing::AssociationTest {
 protected:
  static std::unique_ptr<TQRVItem> FromFile(const std::string& path, TQRVProject* project) {
    return QRVFactory()->CreateItemFromFile(path, project);
  }
  ssapi::ComPtr<ssapi::IVSSDatabase> Db() {
    return ssapi::ComPtr<ssapi::IVSSDatabase>(&Database());
  }
};

TEST_F(ItemTest, ListKeepsOneEntryPerPathWhateverItsCaseAndAppendsItemsWithoutPath) {
  const int live = LiveItemCount();
  auto list = QRVFactory()->CreateItems();
  EXPECT_EQ(list->Add(QRVFactory()->CreateItemFromVCSPath("$/App/Main.pas", nullptr)), 0);
  EXPECT_EQ(list->Add(QRVFactory()->CreateItemFromVCSPath("/App/Util.pas", nullptr)), 1);
  EXPECT_EQ(list->Add(QRVFactory()->CreateItemFromVCSPath("/app/MAIN.PAS", nullptr)), 0);
  EXPECT_EQ(list->GetItem(0)->GetSpec(), "/app/MAIN.PAS");
  EXPECT_EQ(list->IndexOfSpec("/APP/util.pas"), 1);
  EXPECT_EQ(list->IndexOfSpec("/App"), -1);
  // Files outside every association have no path: each is its own entry.
  EXPECT_EQ(list->Add(FromFile("C:\\Temp\\A.pas", nullptr)), 2);
  EXPECT_EQ(list->Add(FromFile("C:\\Temp\\B.pas", nullptr)), 3);
  EXPECT_EQ(list->GetItem(2)->GetSpec(), "");
  EXPECT_EQ(list->Add(nullptr), -1);
  EXPECT_EQ(list->AddCopy(nullptr), -1);
  EXPECT_EQ(LiveItemCount(), live + 4);

  auto copy = QRVFactory()->CreateItems();
  copy->Add(FromFile("C:\\Temp\\Gone.pas", nullptr));
  copy->Assign(list.get());
  ASSERT_EQ(copy->Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(copy->GetItem(i), list->GetItem(i));
    EXPECT_EQ(copy->GetItem(i)->GetSpec(), list->GetItem(i)->GetSpec());
  }
  copy->Assign(nullptr);
  EXPECT_EQ(copy->Count(), 0);
  list->Delete(1);
  EXPECT_EQ(list->IndexOfSpec("/App/Util.pas"), -1);
  EXPECT_THROW(list->Delete(3), EAssertionFailed);
  // Entries behind a deleted one move up; a deleted path comes back as a new entry; letters
  // beyond ASCII match without regard to case too.
  EXPECT_EQ(list->Add(QRVFactory()->CreateItemFromVCSPath("/App/Ärger.pas", nullptr)), 3);
  list->Delete(0);
  EXPECT_EQ(list->IndexOfSpec("/APP/äRGER.PAS"), 2);
  EXPECT_EQ(list->Add(QRVFactory()->CreateItemFromVCSPath("/app/ärger.pas", nullptr)), 2);
  EXPECT_EQ(list->Add(QRVFactory()->CreateItemFromVCSPath("/App/Main.pas", nullptr)), 3);
  EXPECT_EQ(list->IndexOfSpec(""), 0);
  list->Clear();
  EXPECT_EQ(LiveItemCount(), live);
}

TEST_F(ItemTest, FilesMapThroughTheProjectsSourceSafeProject) {
  // The folder's own "Default" names $/Other, which holds a New.pas: it must not be consulted
  // while the planned path lies inside the existing $/App.
  Write(kSettings, std::string("[App.dpr]\r\nSCPATH=$/App\r\nSCDB=") + kIni +
                       "\r\n[Default]\r\nSCPATH=$/Other\r\n");
  Write("C:\\Work\\App\\Sub", "a local file named like the sub-project");
  auto project = QRVFactory()->CreateProject(kProject);
  ASSERT_TRUE(project->HasVSSProject());
  struct Case {
    const char* file;
    const char* spec;
    TQRVFileState state;
  };
  const Case cases[] = {
      {kMain, "/App/Main.pas", TQRVFileState::CheckedIn},
      {"c:\\work\\app\\MAIN.pas", "/App/Main.pas", TQRVFileState::CheckedIn},
      {kUtil, "/Common/Util.pas", TQRVFileState::CheckedIn},               // "..\Common" collapsed
      {kNew, "/App/New.pas", TQRVFileState::NotInSourceSafe},              // planned path kept
      {"C:\\Work\\App\\Sub", "/App/Sub", TQRVFileState::NotInSourceSafe},  // a project there
      {"C:\\Elsewhere.pas", "/../Elsewhere.pas", TQRVFileState::NotInSourceSafe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto item = FromFile(c.file, project.get());
    EXPECT_EQ(item->GetSpec(), c.spec);
    EXPECT_STREQ(StateName(GetFileState(*item)), StateName(c.state));
    EXPECT_EQ(item->IsInSourceControl(), c.state != TQRVFileState::NotInSourceSafe);
    EXPECT_EQ(item->GetLocalSpec(), c.file);
    EXPECT_EQ(item->GetProject(), project.get());
    EXPECT_FALSE(item->OwnsProject());
    EXPECT_EQ(item->GetDatabase().get(), project->GetDatabase().get());
  }
}

TEST_F(ItemTest, FolderAssociationDecidesWhereTheProjectsMappingLeadsNowhere) {
  Write("C:\\Work\\Lib\\vss.qrv", "[Default]\r\nSCPATH=$/Common\r\n");
  Write("C:\\Work\\Lib\\Util.pas", "unit Util;");
  Write("C:\\Work\\Lib\\Extra.pas", "unit Extra;");
  Write("C:\\Work\\App\\Deep\\vss.qrv", "[Default]\r\nSCPATH=$/Other\r\n");
  Write("C:\\Work\\App\\Deep\\New.pas", "unit New;");
  auto project = QRVFactory()->CreateProject(kProject);
  const int projects = LiveProjectCount();

  // SourceSafe holds the file under the folder's tie: the item keeps that association.
  auto found = FromFile("C:\\Work\\Lib\\Util.pas", nullptr);
  EXPECT_EQ(found->GetSpec(), "/Common/Util.pas");
  EXPECT_TRUE(found->IsInSourceControl());
  EXPECT_TRUE(found->OwnsProject());
  EXPECT_EQ(found->GetProject()->GetProjectPath(), "C:\\Work\\Lib\\");
  EXPECT_TRUE(found->GetDatabase());
  EXPECT_EQ(LiveProjectCount(), projects + 1);
  // A copy shares the association without owning it.
  auto copy = QRVFactory()->CreateItemCopy(*found);
  EXPECT_FALSE(copy->OwnsProject());
  EXPECT_EQ(copy->GetProject(), found->GetProject());
  copy.reset();
  found.reset();
  EXPECT_EQ(LiveProjectCount(), projects);

  // $/App/Deep does not exist: the folder's tie replaces the planned path.
  auto deep = FromFile("C:\\Work\\App\\Deep\\New.pas", project.get());
  EXPECT_EQ(deep->GetSpec(), "/Other/New.pas");
  EXPECT_TRUE(deep->IsInSourceControl());
  EXPECT_TRUE(deep->OwnsProject());

  // The folder's tie replaces the planned path also when SourceSafe holds no file there; the
  // association is freed at once and the item has no database of its own.
  auto extra = FromFile("C:\\Work\\Lib\\Extra.pas", nullptr);
  EXPECT_EQ(extra->GetSpec(), "/Common/Extra.pas");
  EXPECT_FALSE(extra->IsInSourceControl());
  EXPECT_FALSE(extra->OwnsProject());
  EXPECT_EQ(extra->GetProject(), nullptr);
  EXPECT_FALSE(extra->GetDatabase());
  EXPECT_EQ(LiveProjectCount(), projects + 1);  // deep's only
}

TEST_F(ItemTest, ItemsFromSourceSafeTakeItsSpellingAndProjectsAreNotFiles) {
  auto file = QRVFactory()->CreateItemFromVCSPath("$/app/main.PAS", Db());
  EXPECT_EQ(file->GetSpec(), "/App/Main.pas");
  EXPECT_EQ(GetFileState(*file), TQRVFileState::CheckedIn);
  auto project = QRVFactory()->CreateItemFromVCSPath("/App/Sub", Db());
  EXPECT_EQ(project->GetSpec(), "/App/Sub");
  EXPECT_EQ(GetFileState(*project), TQRVFileState::NotInSourceSafe);
  auto missing = QRVFactory()->CreateItemFromVCSPath("/App/Gone.pas", Db());
  EXPECT_EQ(missing->GetSpec(), "/App/Gone.pas");
  EXPECT_FALSE(missing->IsInSourceControl());

  // From a SourceSafe item: the local path comes from the working folder when first asked.
  Database().VSSItem("/App", false)->SetLocalSpec("C:\\Work\\App");
  auto fromVCS = QRVFactory()->CreateItemFromVCS(Database().VSSItem("/App/Main.pas", false), Db());
  EXPECT_EQ(fromVCS->GetSpec(), "/App/Main.pas");
  EXPECT_TRUE(rtl::SameFileName(fromVCS->GetLocalSpec(), kMain)) << fromVCS->GetLocalSpec();
}

TEST_F(ItemTest, StaleItemIsLookedUpAgainAndOnlyThen) {
  auto project = QRVFactory()->CreateProject(kProject);
  auto item = FromFile(kNew, project.get());
  ASSERT_FALSE(item->IsInSourceControl());
  AddToVSS("/App", kNew);
  EXPECT_FALSE(item->IsInSourceControl());  // cached
  item->MarkStale();
  EXPECT_TRUE(item->IsStale());
  EXPECT_TRUE(item->IsInSourceControl());
  EXPECT_FALSE(item->IsStale());
  Database().VSSItem("/App/New.pas", false)->Checkout("", kNew, 0);
  item->MarkStale();
  EXPECT_EQ(GetFileState(*item), TQRVFileState::CheckedOutMe);
  Database().VSSItem("/App/New.pas", false)->Destroy();
  item->MarkStale();
  EXPECT_FALSE(item->IsInSourceControl());
}

TEST_F(ItemTest, EditorSwitchingBetweenTwoFilesAndBackGivesTheSameEntryMarkedStale) {
  hostide::TIde& ide = Ide();
  ASSERT_TRUE(ide.OpenProject(kProject));
  ASSERT_TRUE(ide.OpenFile(kMain));
  ASSERT_TRUE(ide.OpenFile(kNew));
  auto projects = QRVFactory()->CreateActiveProjects();
  auto files = QRVFactory()->CreateActiveFiles(projects.get());

  ide.SetCurrentFile(kMain);
  TQRVItem* main = files->GetCurrentItem();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->GetSpec(), "/App/Main.pas");
  EXPECT_EQ(main->GetProject(), projects->GetCurrentProject());
  EXPECT_TRUE(main->IsStale());
  main->GetVSSItem();
  EXPECT_EQ(files->GetCurrentItem(), main);  // unchanged file: the same item, stale again
  EXPECT_TRUE(main->IsStale());

  ide.SetCurrentFile(kNew);
  TQRVItem* fresh = files->GetCurrentItem();
  EXPECT_EQ(fresh->GetSpec(), "/App/New.pas");
  ide.SetCurrentFile(kMain);
  TQRVItem* back = files->GetCurrentItem();
  EXPECT_EQ(files->Count(), 2);
  EXPECT_EQ(files->GetItem(0), back);  // the entry of /App/Main.pas, replaced in its place
  EXPECT_TRUE(back->IsStale());
  EXPECT_EQ(GetFileState(*back), TQRVFileState::CheckedIn);

  ide.SetCurrentFile("");
  EXPECT_EQ(files->GetCurrentItem(), nullptr);
  files->Clear();
  EXPECT_EQ(files->Count(), 0);
  ide.SetCurrentFile(kNew);
  EXPECT_EQ(files->GetCurrentItem()->GetSpec(), "/App/New.pas");
}

// Records what the IDE does with its modules, and whether the editor's copy of the file was
// read-only at each reload.
class TModuleLog : public hostide::TIdeShell {
 public:
  std::vector<std::string> events;
  void ModuleOpened(hostide::TModule& m) override { events.push_back("open " + Name(m)); }
  void ModuleClosing(hostide::TModule& m) override { events.push_back("close " + Name(m)); }
  void ModuleReloaded(hostide::TModule& m) override {
    events.push_back("reload " + Name(m) + (m.Buffer().ReadOnly() ? " read-only" : " writable"));
  }

 private:
  static std::string Name(hostide::TModule& m) { return rtl::ExtractFileName(m.FileName()); }
};

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "; ";
  return text;
}

TEST_F(ItemTest, ReloadTakesTheFileUpTheWayEachHostNeeds) {
  struct Case {
    const char* variant;
    const char* file;
    bool open;
    bool force;
    const char* events;
  };
  const char* kTlb = "C:\\Work\\App\\App_TLB.pas";
  const Case cases[] = {
      {"D3", kMain, true, false, "reload Main.pas read-only; "},
      {"D3", kMain, true, true, "reload Main.pas writable; reload Main.pas read-only; "},
      {"D4", kMain, true, false, "reload Main.pas read-only; "},
      {"D4", kMain, true, true, "close Main.pas; open Main.pas; "},
      {"D4", kProject, true, true, "reload App.dpr writable; "},
      {"D4", kTlb, true, true, "reload App_TLB.pas writable; "},
      {"D4", kMain, false, true, ""},
      {"B4", kMain, true, true, "close Main.pas; open Main.pas; "},
      {"B4", kProject, true, false, "reload App.dpr writable; "},
  };
  Write(kTlb, "unit App_TLB;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " " + c.file + (c.force ? " force" : ""));
    DestroySingletonRegistry();
    if (std::string(c.variant) == "D4")
      RegisterSingleton(&TQRVD4Factory::StaticClass(), &TQRVFactory::StaticClass());
    if (std::string(c.variant) == "B4")
      RegisterSingleton(&TQRVB4Factory::StaticClass(), &TQRVFactory::StaticClass());
    TModuleLog log;
    hostide::TIde ide(*hostide::FindHostVariant(c.variant), &log);
    QRVGlobals()->ToolServices = ide.ToolServices();
    ASSERT_TRUE(ide.OpenProject(kProject));
    if (c.open) {
      ASSERT_TRUE(ide.OpenFile(c.file));
    }
    auto item = FromFile(c.file, nullptr);
    EXPECT_EQ(item->ClassName(), std::string(c.variant) == "D3" ? "TQRVItem" : "TQRVD4Item");
    log.events.clear();
    item->Reload(c.force);
    EXPECT_EQ(Join(log.events), c.events);
    EXPECT_EQ(win::FileIsReadOnly(c.file), c.file == kMain) << "attributes given back";
    QRVGlobals()->ToolServices = nullptr;
  }
}

TEST_F(ItemTest, EveryConstructorOfTheDelphi4FactoryMakesTheDelphi4Item) {
  RegisterSingleton(&TQRVB4Factory::StaticClass(), &TQRVFactory::StaticClass());
  TQRVFactory* factory = QRVFactory();
  EXPECT_EQ(factory->ClassName(), std::string("TQRVB4Factory"));
  auto fromFile = factory->CreateItemFromFile(kMain, nullptr);
  auto fromPath = factory->CreateItemFromVCSPath("/App/Main.pas", Db());
  auto fromVCS = factory->CreateItemFromVCS(Database().VSSItem("/App/Main.pas", false), Db());
  auto copy = factory->CreateItemCopy(*fromVCS);
  for (TQRVItem* item : {fromFile.get(), fromPath.get(), fromVCS.get(), copy.get()})
    EXPECT_EQ(item->ClassName(), std::string("TQRVD4Item"));
  EXPECT_EQ(copy->GetSpec(), "/App/Main.pas");
}

// The view operations reach the view commands (their own tests are the viewers'): an unchanged
// file is identical, a file SourceSafe does not hold is named, two versions of an item that
// SourceSafe does not hold raise.
TEST_F(ItemTest, ViewOperationsRunTheViewCommandsAndTheLiveCountIsChecked) {
  auto project = QRVFactory()->CreateProject(kProject);
  auto item = FromFile(kMain, project.get());
  auto other = FromFile(kNew, project.get());
  ASSERT_TRUE(item->IsInSourceControl());
  ASSERT_FALSE(other->IsInSourceControl());
  {
    vcl::TTestRobot robot;
    robot.ExpectMessage("The files are identical", vcl::mrOk)
        .ExpectMessage(std::string(kNew) + " is not in SourceSafe", vcl::mrOk);
    item->ShowDifferences();
    other->ShowDifferences();
  }
  try {
    other->CompareVersions(*item);
    ADD_FAILURE() << "CompareVersions of a file SourceSafe does not hold";
  } catch (const EQRVException& e) {
    EXPECT_EQ(std::string(e.what()), "/App/New.pas is not in SourceSafe");
  }
  EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crDefault);
  if (LiveItemCount() == 2) {
    try {
      AssertNoLiveItems();
      ADD_FAILURE() << "no assertion";
    } catch (const EAssertionFailed& e) {
      EXPECT_STREQ(e.what(), "VCount is 2");
    }
  }
  other.reset();
  item.reset();
  project.reset();
  EXPECT_NO_THROW(AssertNoLiveItems());
}

}  // namespace
}  // namespace qrv

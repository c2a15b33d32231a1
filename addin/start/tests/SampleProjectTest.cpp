// The add-in's trackers in each host IDE's build, over the IDE's model and the demo database: the
// client made as the entry point makes it, the sample project and its units opened in the IDE, the
// SourceSafe state of each file read through the item of the editor's file, and each host's way
// of taking a file up again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/core/Globals.h"
#include "addin/core/Singleton.h"
#include "addin/sourcesafe/TQRVActiveFiles.h"
#include "addin/sourcesafe/TQRVActiveProjects.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/start/LibraryStart.h"
#include "addin/start/TQRVClient.h"
#include "addin/start/tests/IdeMainForm.h"
#include "hostide/HostVariant.h"
#include "hostide/Ide.h"
#include "hostide/Module.h"
#include "rtl/Paths.h"
#include "ssapi/Activation.h"
#include "vcl/RobotGTest.h"
#include "win/EnvironmentVariables.h"
#include "win/Files.h"
#include "winenv/Locations.h"
#include "winenv/testing/TestEnvironment.h"

namespace qrv {
namespace {

struct THost {
  const char* id;
  void (*registerClasses)();
  // What a forced reload of a unit does in this host's build.
  const char* forcedUnitReload;
};
void PrintTo(const THost& host, std::ostream* out) { *out << host.id; }

const THost kHosts[] = {
    {"D3", RegisterD3Classes, "reload About.pas writable; reload About.pas read-only; "},
    {"D4", RegisterD4Classes, "close About.pas; open About.pas; "},
    {"B4", RegisterB4Classes, "close About.pas; open About.pas; "},
};

// Records what the IDE does with its modules and whether the editor's copy was read-only.
class TModuleLog : public hostide::TIdeShell {
 public:
  std::string events;
  void ModuleOpened(hostide::TModule& m) override { events += "open " + Name(m) + "; "; }
  void ModuleClosing(hostide::TModule& m) override { events += "close " + Name(m) + "; "; }
  void ModuleReloaded(hostide::TModule& m) override {
    events += "reload " + Name(m) + (m.Buffer().ReadOnly() ? " read-only; " : " writable; ");
  }

 private:
  static std::string Name(hostide::TModule& m) { return rtl::ExtractFileName(m.FileName()); }
};

class SampleProjectTest : public ::testing::TestWithParam<THost> {
 protected:
  static winenv::TLayoutOptions Options() {
    winenv::TLayoutOptions options = winenv::TestEnvironment::DefaultOptions();
    options.demo = true;
    return options;
  }

  void SetUp() override {
    for (const char* name : {"SSUSER", "SSPWD", "SSDIR"})
      saved_.push_back(win::GetEnvironmentVariable(name));
    // The login finds the demo user through the environment, as SS.EXE would.
    win::SetEnvironmentVariable("SSUSER", env_.User());
    win::SetEnvironmentVariable("SSPWD", env_.Password(winenv::kDemoDatabaseName, env_.User()));
    DestroySingletonRegistry();
    GetParam().registerClasses();
  }

  void TearDown() override {
    QRVGlobals()->ToolServices = nullptr;
    DestroySingletonRegistry();
    ssapi::FreeUnusedLibraries();
    const char* names[] = {"SSUSER", "SSPWD", "SSDIR"};
    for (std::size_t i = 0; i < saved_.size(); ++i)
      win::SetEnvironmentVariable(names[i], saved_[i]);
  }

  winenv::TestEnvironment env_{Options()};
  qrv::testing::TIdeMainForm mainForm_;
  std::vector<std::optional<std::string>> saved_;
};

TEST_P(SampleProjectTest, UnitsShowTheirStateAndReloadAsTheHostNeeds) {
  const std::string folder = std::string(winenv::kDemoWorkFolder) + "\\";
  const std::string about = folder + "About.pas";
  const std::string notes = folder + "Notes.pas";
  env_.WriteFile(notes, "unit Notes;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");

  TModuleLog log;
  hostide::TIde ide(*hostide::FindHostVariant(GetParam().id), &log);
  QRVGlobals()->ToolServices = ide.ToolServices();
  vcl::TTestRobot noDialog;  // the stored tie and the environment's login need no question
  ota::TIRef<TQRVClient> client(new TQRVClient());
  TQRVActiveFiles* files = client->GetActiveFiles();
  ASSERT_NE(files, nullptr);

  ASSERT_TRUE(ide.OpenProject(winenv::kDemoProjectFile));
  struct Unit {
    const char* name;
    TQRVFileState state;
  };
  const Unit units[] = {
      {"Main.pas", TQRVFileState::CheckedIn},
      {"About.pas", TQRVFileState::CheckedOutOther},  // the colleague's check-out
      {"Notes.pas", TQRVFileState::NotInSourceSafe},
  };
  for (const Unit& unit : units) {
    SCOPED_TRACE(unit.name);
    ASSERT_TRUE(ide.OpenFile(folder + unit.name));
    ide.SetCurrentFile(folder + unit.name);
    TQRVItem* item = files->GetCurrentItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetSpec(), std::string("/Sample/") + unit.name);
    EXPECT_EQ(GetFileState(*item), unit.state);
  }
  TQRVProject* project = client->GetActiveProjects()->GetCurrentProject();
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->GetVSSProject()->Spec(), "$/Sample");

  ide.SetCurrentFile(about);
  TQRVItem* item = files->GetCurrentItem();
  ASSERT_TRUE(win::FileIsReadOnly(about));
  log.events.clear();
  item->Reload(false);
  EXPECT_EQ(log.events, "reload About.pas read-only; ");
  log.events.clear();
  item->Reload(true);
  EXPECT_EQ(log.events, GetParam().forcedUnitReload);
  EXPECT_TRUE(win::FileIsReadOnly(about));

  // No project open any more: the client empties its trackers.
  ASSERT_TRUE(ide.CloseProject());
  ide.SetCurrentFile("");
  const int projects = LiveProjectCount();
  client->ProjectChange();
  EXPECT_EQ(files->Count(), 0);
  EXPECT_EQ(client->GetActiveProjects()->Count(), 0);
  EXPECT_LT(LiveProjectCount(), projects);
  client = {};
  EXPECT_EQ(LiveItemCount(), 0);
  EXPECT_EQ(LiveProjectCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Hosts, SampleProjectTest, ::testing::ValuesIn(kHosts),
                         [](const ::testing::TestParamInfo<THost>& info) {
                           return std::string(info.param.id);
                         });

}  // namespace
}  // namespace qrv

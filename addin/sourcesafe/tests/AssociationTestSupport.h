#pragma once
// Shared by the tests of project associations and items: SourceSafe installed with a database that
// is SourceSafe's current one and that this process is logged in to through SSUSER and SSPWD, a
// project folder on drive C: tied to $/App, and the host IDE's model (without windows) whose tool
// services the add-in's profile holds.
//
//   $/App/Main.pas  $/App/Sub (a project)  $/Common/Util.pas  $/Other/New.pas
//   C:\Work\App\App.dpr (units Main.pas, New.pas)  Main.pas  New.pas (not in $/App)
//   C:\Work\Common\Util.pas

#include <memory>
#include <string>

#include "SourceSafeTestSupport.h"
#include "addin/core/Globals.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegVSS.h"
#include "addin/sourcesafe/QRVProjectPaths.h"
#include "hostide/HostVariant.h"
#include "hostide/Ide.h"
#include "win/Files.h"

namespace qrv::testing {

class AssociationTest : public SourceSafeTest {
 protected:
  static constexpr const char* kIni = "C:\\VSS\\Data\\srcsafe.ini";
  static constexpr const char* kFolder = "C:\\Work\\App\\";
  static constexpr const char* kProject = "C:\\Work\\App\\App.dpr";
  static constexpr const char* kSettings = "C:\\Work\\App\\vss.qrv";
  static constexpr const char* kMain = "C:\\Work\\App\\Main.pas";
  static constexpr const char* kNew = "C:\\Work\\App\\New.pas";
  static constexpr const char* kUtil = "C:\\Work\\Common\\Util.pas";

  void SetUp() override {
    SourceSafeTest::SetUp();
    InstallSourceSafe();
    {
      auto vss = QRVRegFactory()->CreateRegVSS();
      vss->AddDatabase("Data", kIni);
      vss->SetCurrentDatabase("Data");
    }
    Write(kProject,
          "program App;\r\n\r\nuses\r\n  Forms,\r\n  Main in 'Main.pas',\r\n"
          "  New in 'New.pas';\r\n\r\nbegin\r\nend.\r\n");
    Write(kMain, "unit Main;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
    Write(kNew, "unit New;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
    Write(kUtil, "unit Util;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
    AddToVSS("/App", kMain);
    AddToVSS("/Common", kUtil);
    AddToVSS("/Other", kNew);
    ForceVSSProject(Database(), "/App/Sub");
    Write(kSettings, std::string("[App.dpr]\r\nSCPATH=$/App\r\nSCDB=") + kIni + "\r\n");
  }

  void TearDown() override {
    QRVGlobals()->ToolServices = nullptr;
    ide_.reset();
    SourceSafeTest::TearDown();
  }

  static void Write(const std::string& path, const std::string& text) {
    ASSERT_TRUE(win::ForceDirectories(rtl::ExtractFileDir(path)));
    ASSERT_TRUE(win::WriteFileText(path, text));
  }
  static std::string Read(const std::string& path) {
    return win::ReadFileText(path).value_or("<missing>");
  }

  // Adds the local file to the SourceSafe project (made when missing); the local copy stays
  // read-only, as after a check-in.
  void AddToVSS(const std::string& project, const std::string& local) {
    ForceVSSProject(Database(), project)->Add(local, "", 0);
  }

  // The host IDE (the variant by id: "D3", "D4", "B4") with its tool services in the profile.
  // shell (not owned) observes the IDE's modules.
  hostide::TIde& Ide(const char* variant = "D3", hostide::TIdeShell* shell = nullptr) {
    if (!ide_) {
      ide_ = std::make_unique<hostide::TIde>(*hostide::FindHostVariant(variant), shell);
      QRVGlobals()->ToolServices = ide_->ToolServices();
    }
    return *ide_;
  }

 private:
  std::unique_ptr<hostide::TIde> ide_;
};

}  // namespace qrv::testing

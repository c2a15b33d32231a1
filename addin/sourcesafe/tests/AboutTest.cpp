// The About box: its texts from the product profile, the version table of the library named by
// "DllName", SourceSafe's version from its automation server, and the e-mail and web-site links
// opened through the shell.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "addin/core/Globals.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/TFrmAbout.h"
#include "addin/sourcesafe/tests/SourceSafeTestSupport.h"
#include "vcl/RobotGTest.h"
#include "win/Files.h"
#include "win/Registry.h"

namespace qrv {
namespace {

constexpr const char* kLibrary = "C:\\Program Files\\Quorvane\\VssD3.dll";

class AboutTest : public testing::SourceSafeTest {
 protected:
  static void WriteDllName(const std::string& path) {
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("\\" + QRVGlobals()->RegRoot, true));
    registry.WriteString("DllName", path);
  }
  // The shell's handler of an address scheme: the child program reporting its arguments.
  static void RegisterScheme(const std::string& scheme, const std::string& report) {
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CLASSES_ROOT);
    ASSERT_TRUE(registry.OpenKey("\\" + scheme + "\\shell\\open\\command", true));
    registry.WriteString("", std::string("\"") + kChild + "\" report " + report + " %1");
  }
  // What the started handler reported (it runs on its own: wait for its file).
  static std::string WaitForReport(const std::string& report) {
    for (int i = 0; i < 200; ++i) {
      if (auto text = win::ReadFileText(report); text && text->find("arg=") != std::string::npos)
        return *text;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "no report";
  }
};

TEST_F(AboutTest, WithoutDllNameOrSourceSafeTheBoxStillShowsEveryLine) {
  TFormPtr<TFrmAbout> about = QRVFormFactory()->CreateFrmAbout();
  EXPECT_EQ(about->Caption(), "About Quorvane 1.4");
  EXPECT_EQ(about->LabelProduct->Caption(), "Quorvane");
  EXPECT_EQ(about->LabelDescription->Caption(),
            "SourceSafe Integration for Delphi and C++ Builder");
  EXPECT_EQ(about->LabelVersion->Caption(), "Version ");
  EXPECT_EQ(about->lblIDE->Caption(), "IDE: Delphi 3.0");
  EXPECT_EQ(about->lblSSVer->Caption(), "SourceSafe: Not Installed");
  EXPECT_EQ(about->lblEmail->Caption(), QRVGlobals()->Email);
  EXPECT_EQ(about->lblWebSite->Caption(), QRVGlobals()->WebSite);
  EXPECT_EQ(about->lblWebSitePrompt->Caption(), "Web Site:");
  EXPECT_EQ(about->ButtonOk->Caption(), "OK");
  EXPECT_TRUE(about->ButtonOk->Default());
  EXPECT_TRUE(about->ButtonOk->Cancel());
  EXPECT_EQ(about->BorderStyle(), vcl::bsDialog);
  EXPECT_EQ(about->lblEmail->Cursor(), vcl::crHandPoint);
  // A DllName naming a missing file, or a file without a version table, leaves it empty too.
  for (const std::string& library : {std::string("C:\\Gone\\VssD3.dll"), std::string(kChild)}) {
    Install("proc_child", kChild);
    WriteDllName(library);
    EXPECT_EQ(QRVFormFactory()->CreateFrmAbout()->LabelVersion->Caption(), "Version ") << library;
    std::filesystem::remove(win::ToHostPath(kChild));
  }
}

TEST_F(AboutTest, TheVersionsComeFromTheLibraryAndTheAutomationServer) {
  Install("VssD3.dll", kLibrary);
  WriteDllName(kLibrary);
  InstallSourceSafe();
  TFormPtr<TFrmAbout> about = QRVFormFactory()->CreateFrmAbout();
  EXPECT_EQ(about->LabelVersion->Caption(), "Version 1.4.0.0");
  EXPECT_EQ(about->lblSSVer->Caption(), "SourceSafe: 6.0");
  // The stand-in server always answers the newer interface; the older one's text by its number.
  EXPECT_EQ(TFrmAbout::SourceSafeVersionText(5), "5.0");
}

TEST_F(AboutTest, TheLinksOpenThroughTheShellAndAMissingBrowserIsReported) {
  TFormPtr<TFrmAbout> about = QRVFormFactory()->CreateFrmAbout();
  {
    vcl::TTestRobot robot;
    robot.ExpectMessage("Can not start web browser!", vcl::mrOk);
    about->lblWebSiteClick();
  }
  Install("proc_child", kChild);
  RegisterScheme("mailto", "C:\\Work\\mail.txt");
  RegisterScheme("http", "C:\\Work\\web.txt");
  about->lblEmailClick();
  EXPECT_NE(WaitForReport("C:\\Work\\mail.txt").find("arg=mailto:" + QRVGlobals()->Email + "\n"),
            std::string::npos);
  about->lblWebSiteClick();  // no message box: the robot is gone and would fail it
  EXPECT_NE(WaitForReport("C:\\Work\\web.txt").find("arg=" + QRVGlobals()->WebSite + "\n"),
            std::string::npos);
  EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crDefault);
}

}  // namespace
}  // namespace qrv

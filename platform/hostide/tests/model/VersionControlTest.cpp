// The IDE's version-control client: the registered loader loads the add-in named in the add-in's
// settings key, and the IDE talks to the client the add-in returns.

#include <gtest/gtest.h>

#include <cstdlib>

#include "../common/TempEnvironment.h"
#include "hostide/Ide.h"
#include "hostide/VersionControl.h"
#include "win/Drives.h"
#include "win/Registry.h"

namespace hostide::testing {
namespace {

using Lines = std::vector<std::string>;

// Installs a test add-in in a temporary environment, starts an IDE for a chosen host variant and
// checks what passes between the two. The add-in reports the calls it receives in a log file,
// whose path the fixture puts in an environment variable before any IDE exists; the tests read
// that file back as lines. Installing has to come before Start, because Start is where the client
// is looked up. One test leaves Start out and calls the loader's exported init and exit procedures
// itself.
class VersionControl : public ::testing::Test {
 protected:
  VersionControl() {
    log = env.Prefix() / "addin.log";
    setenv("QRV_TEST_ADDIN_LOG", log.c_str(), 1);
    unsetenv("QRV_TEST_ADDIN_FAIL");
    unsetenv("QRV_TEST_ADDIN_MENU");
    env.WriteFile("C:\\App\\App.dpr", "program App;\r\nbegin\r\nend.\r\n");
  }
  ~VersionControl() override {
    unsetenv("QRV_TEST_ADDIN_LOG");
    unsetenv("QRV_TEST_ADDIN_FAIL");
  }
  TTempEnvironment env;
  std::filesystem::path log;
};

TEST_F(VersionControl, TheLoaderHandsTheIdeOverToTheAddIn) {
  for (const char* host : {"D3", "D4", "B4"}) {
    SCOPED_TRACE(host);
    // The whole log is compared below, so lines left by the previous host would fail this one.
    std::filesystem::remove(log);
    env.InstallTestAddIn(host);
    const THostVariant& variant = *FindHostVariant(host);
    {
      // The block ends the IDE's life before the log is read, so the log also holds what the
      // add-in writes during shutdown.
      TIde ide(variant);
      ide.Start();
      ASSERT_NE(ide.VcsClient(), nullptr) << ide.LastError();
      EXPECT_EQ(ide.VcsClient()->GetIDString(), "Quorvane.TestAddin");
      EXPECT_EQ(ide.VcsMenuName(), "&TestVCS");
      EXPECT_EQ(ide.VcsVerbCount(), 2);
      ASSERT_TRUE(ide.OpenProject("C:\\App\\App.dpr"));
      ASSERT_TRUE(ide.CloseProject());
    }
    // Comparing the full list catches extra, missing and reordered calls alike. The first entry
    // carries the variant's own registry key, the only part that differs between the three hosts.
    EXPECT_EQ(
        ReadLines(log),
        (Lines{"QRVENTRY " + variant.BaseRegistryKey(), "Splash none", "Shift up", "Parent none",
               "GetMenuName", "GetVerbCount", "FileNotification 3 C:\\App\\App.dpr",
               "FileNotification 4 C:\\App\\App.dpr", "ProjectChange C:\\App\\App.dpr",
               "FileNotification 5 C:\\App\\App.dpr", "ProjectChange ", "Released"}));
  }
}

TEST_F(VersionControl, TheClientIsReleasedAfterTheLastProjectCloses) {
  env.InstallTestAddIn("D4");
  {
    TIde ide(*FindHostVariant("D4"));
    ide.Start();
    // CloseProject is not called, so the project is still open when the block destroys the IDE.
    // The destructor has to close it first and release the client after that.
    ASSERT_TRUE(ide.OpenProject("C:\\App\\App.dpr"));
  }
  Lines lines = ReadLines(log);
  // Guards the indexing from the end: with fewer than three lines the unsigned size() - 3 would
  // wrap round.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], "FileNotification 5 C:\\App\\App.dpr");
  EXPECT_EQ(lines[lines.size() - 2], "ProjectChange ");
  EXPECT_EQ(lines.back(), "Released");
}

TEST_F(VersionControl, WithoutAWorkingClientTheIdeRunsWithoutVersionControl) {
  // One IDE object goes through all the failures. Start is called again after each change, so it
  // has to look everything up afresh.
  TIde ide(*FindHostVariant("D3"));
  ide.Start();  // nothing registered
  EXPECT_EQ(ide.VcsClient(), nullptr);
  EXPECT_NE(ide.LastError().find("No version control manager"), std::string::npos);
  EXPECT_EQ(ide.VcsMenuName(), "");
  EXPECT_EQ(ide.VcsVerbCount(), 0);

  // The loader is registered, the add-in is not.
  env.InstallTestAddIn("D3");
  {
    win::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Brantmoor\\Quorvane\\Delphi\\3.0", false));
    // Only this value goes; the loader's registration stays, so the search gets one step further
    // than before and fails with a different message.
    reg.DeleteValue("DllName");
  }
  ide.Start();
  EXPECT_EQ(ide.VcsClient(), nullptr);
  EXPECT_NE(ide.LastError().find("No add-in is installed"), std::string::npos) << ide.LastError();

  // The add-in is there but refuses to start.
  env.InstallTestAddIn("D3");
  // The reinstall above brought DllName back, so this variable alone causes the failure. It is
  // cleared again afterwards so that the next case fails for its own reason.
  setenv("QRV_TEST_ADDIN_FAIL", "1", 1);
  ide.Start();
  EXPECT_EQ(ide.VcsClient(), nullptr);
  EXPECT_NE(ide.LastError().find("did not start"), std::string::npos) << ide.LastError();
  unsetenv("QRV_TEST_ADDIN_FAIL");

  // A library that is no loader.
  {
    win::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Borland\\Delphi\\3.0\\Version Control", false));
    reg.WriteString("VcsManager", win::ToWindowsPath(BinDir() / "TestAddin.dll"));
  }
  ide.Start();
  EXPECT_EQ(ide.VcsClient(), nullptr);
  EXPECT_NE(ide.LastError().find("is no version control manager"), std::string::npos);
}

TEST_F(VersionControl, TheLoaderHandsOutOneClientOnly) {
  env.InstallTestAddIn("D3");
  // Start is not called, so the IDE takes no client of its own and the first init below can get
  // it.
  TIde ide(*FindHostVariant("D3"));  // for its tool services
  win::HMODULE loader = win::LoadLibrary(win::ToWindowsPath(BinDir() / "QRVD3.dll"));
  ASSERT_NE(loader, nullptr);
  auto init = reinterpret_cast<ota::TVCSManagerInitProc>(
      win::GetProcAddress(loader, ota::VCSManagerInitName));
  auto exit =
      reinterpret_cast<TVCSManagerExitProc>(win::GetProcAddress(loader, VCSManagerExitName));
  ASSERT_TRUE(init && exit);
  ota::TIVCSClient* client = init(ide.ToolServices());
  ASSERT_NE(client, nullptr);
  // The first client is still held here, so a second request gets null and leaves the first one
  // usable.
  EXPECT_EQ(init(ide.ToolServices()), nullptr);
  EXPECT_EQ(client->GetIDString(), "Quorvane.TestAddin");  // the first still runs
  client->Release();
  // exit points into the loader's code, so it has to run before FreeLibrary unloads the library.
  exit();
  win::FreeLibrary(loader);
}

}  // namespace
}  // namespace hostide::testing

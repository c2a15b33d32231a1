// SourceSafe's keys under HKEY_LOCAL_MACHINE: the current database, the database list, and the
// SourceSafe folder with its repair from the automation server's location.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "SettingsTestSupport.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegVSS.h"
#include "rtl/StringList.h"
#include "ssapi/Activation.h"
#include "win/Drives.h"
#include "win/Files.h"
#include "win/Module.h"

namespace qrv {
namespace {

using win::HKEY_LOCAL_MACHINE;

// Both keys are written without a leading backslash. The helpers of the base class add it when
// they open a key, while GetKeyPath is compared with this form as it stands.
constexpr const char* kSSKey = "Software\\Microsoft\\SourceSafe";
constexpr const char* kDatabases = "Software\\Microsoft\\SourceSafe\\Databases";

class RegVSSTest : public testing::SettingsTest {
 protected:
  void TearDown() override {
    // Servers loaded from this environment go before its folder does.
    ssapi::FreeUnusedLibraries();
    SettingsTest::TearDown();
  }

  // Places the built SSAPI.DLL into the folder and lets it register itself, as SourceSafe's
  // installation does.
  void InstallAutomationServer(const std::string& folder) {
    // A non-empty QRV_BIN_DIR decides where the built server is taken from. Unset or empty, the
    // folder of the running test program is used.
    const char* binDir = std::getenv("QRV_BIN_DIR");
    const std::filesystem::path built =
        (binDir && *binDir ? std::filesystem::path(binDir)
                           : std::filesystem::read_symlink("/proc/self/exe").parent_path()) /
        "SSAPI.DLL";
    ASSERT_TRUE(std::filesystem::exists(built)) << built << " is not built";
    ASSERT_TRUE(win::ForceDirectories(folder));
    // The copy is made by the host's file functions and needs a host path, while win::LoadLibrary
    // below takes the Windows path.
    std::filesystem::copy_file(built, win::ToHostPath(folder + "\\SSAPI.DLL"));
    // The copy is loaded, not the built file, because the tests expect the registered location to
    // lead back to this folder.
    win::HMODULE library = win::LoadLibrary(folder + "\\SSAPI.DLL");
    ASSERT_NE(library, nullptr);
    auto registerServer = reinterpret_cast<ssapi::DllRegisterServerProc>(
        win::GetProcAddress(library, "DllRegisterServer"));
    ASSERT_NE(registerServer, nullptr);
    // A failure here is reported without leaving the function, so the library is still freed.
    EXPECT_EQ(registerServer(), ssapi::S_OK);
    win::FreeLibrary(library);
  }

  // Each entry maps a database name to its folder, without the name of the ini file.
  void ListDatabases() {
    WriteString(HKEY_LOCAL_MACHINE, kDatabases, "Common", "C:\\VSS\\Common");
    WriteString(HKEY_LOCAL_MACHINE, kDatabases, "Demo", "C:\\VSS\\Demo");
  }
};

TEST_F(RegVSSTest, TheCurrentDatabaseIsTheListedOneWithTheCurrentFolder) {
  struct Case {
    const char* what;
    const char* current;     // "Current Database", nullptr: absent
    const char* apiCurrent;  // "API Current Database", nullptr: absent
    const char* expected;
  };
  // An existing "API Current Database" decides even when it is empty: with "" there and
  // "C:\VSS\Common" in the other value the result is "", not "Common". This is why nullptr and ""
  // are separate cases.
  const Case cases[] = {
      {"only SourceSafe's own", "C:\\VSS\\Common", nullptr, "Common"},
      {"the automation one wins", "C:\\VSS\\Common", "C:\\VSS\\Demo", "Demo"},
      {"without regard to case", nullptr, "c:\\vss\\DEMO", "Demo"},
      {"no listed database matches", "C:\\VSS\\Gone", nullptr, ""},
      {"an empty automation one matches nothing", "C:\\VSS\\Common", "", ""},
      {"none at all", nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win::TRegistry cleaner;
    cleaner.SetRootKey(HKEY_LOCAL_MACHINE);
    // Without the deletion a value would reach the next case. "no listed database matches" writes
    // no automation value and would still find "c:\vss\DEMO" from the case before, giving "Demo"
    // instead of "". On the first pass there is no key yet, so the result is not checked.
    cleaner.DeleteKey(std::string("\\") + kSSKey);
    ListDatabases();
    if (c.current) WriteString(HKEY_LOCAL_MACHINE, kSSKey, "Current Database", c.current);
    if (c.apiCurrent) WriteString(HKEY_LOCAL_MACHINE, kSSKey, "API Current Database", c.apiCurrent);
    EXPECT_EQ(QRVRegFactory()->CreateRegVSS()->GetCurrentDatabase(), c.expected);
  }
}

TEST_F(RegVSSTest, DatabasesAreListedByNameWithTheFolderOfTheirIni) {
  ListDatabases();
  auto vss = QRVRegFactory()->CreateRegVSS();
  rtl::TStringList names;
  vss->GetDatabaseNames(names);
  ASSERT_EQ(names.Count(), 2);
  EXPECT_EQ(names[0], "Common");
  EXPECT_EQ(names[1], "Demo");
  // The name is found without regard to case, and "SrcSafe.ini" is appended to the stored folder.
  EXPECT_EQ(vss->GetDatabaseIni("demo"), "C:\\VSS\\Demo\\SrcSafe.ini");

  // The call takes the path of the ini file but stores its folder, the form in which the other
  // entries are kept.
  vss->AddDatabase("Archive", "D:\\Old\\Archive\\srcsafe.ini");
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kDatabases, "Archive"), "D:\\Old\\Archive");
  // The name is turned into the folder listed for it, and that folder is written to the automation
  // value. GetCurrentDatabase goes the opposite way, from folder to name.
  vss->SetCurrentDatabase("Archive");
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kSSKey, "API Current Database"), "D:\\Old\\Archive");
  EXPECT_EQ(vss->GetCurrentDatabase(), "Archive");
  // The operations on the list leave the object on SourceSafe's own key.
  EXPECT_EQ(vss->Registry().GetKeyPath(), kSSKey);
  EXPECT_EQ(vss->Registry().GetRootKey(), HKEY_LOCAL_MACHINE);
}

TEST_F(RegVSSTest, TheSourceSafeFolderIsTheFolderOfSccServerPath) {
  const std::string folder = "C:\\Program Files\\VSS\\win32";
  // The folder has to exist, since a stored path to a folder that is gone leads to the repair
  // instead.
  ASSERT_TRUE(win::ForceDirectories(folder));
  WriteString(HKEY_LOCAL_MACHINE, kSSKey, "SCCServerPath", folder + "\\SSSCC.DLL");
  auto vss = QRVRegFactory()->CreateRegVSS();
  EXPECT_EQ(vss->GetSourceSafeFolder(), folder);
  // No SS.EXE was put there, so the path is composed from the folder and not looked up on disk.
  EXPECT_EQ(vss->GetSSExePath(), folder + "\\SS.EXE");
}

TEST_F(RegVSSTest, AGoneSourceSafeFolderIsRepairedFromTheAutomationServer) {
  InstallAutomationServer("C:\\SourceSafe\\Bin");
  // This folder is not created, which makes the stored path count as gone.
  WriteString(HKEY_LOCAL_MACHINE, kSSKey, "SCCServerPath", "C:\\Uninstalled\\win32\\SSSCC.DLL");
  auto vss = QRVRegFactory()->CreateRegVSS();
  EXPECT_EQ(vss->GetSourceSafeFolder(), "C:\\SourceSafe\\Bin");
  // The repair writes the found folder plus "\SSSCC.DLL", though just SSAPI.DLL was copied there.
  // The next reader can then take the folder directly from this value.
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kSSKey, "SCCServerPath"),
            "C:\\SourceSafe\\Bin\\SSSCC.DLL");
  EXPECT_EQ(vss->GetSSExePath(), "C:\\SourceSafe\\Bin\\SS.EXE");
}

// An absent value is handled like one that points to a missing folder.
TEST_F(RegVSSTest, AMissingSccServerPathIsWrittenWhenTheServerIsFound) {
  InstallAutomationServer("C:\\SourceSafe\\Bin");
  EXPECT_EQ(QRVRegFactory()->CreateRegVSS()->GetSourceSafeFolder(), "C:\\SourceSafe\\Bin");
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kSSKey, "SCCServerPath"),
            "C:\\SourceSafe\\Bin\\SSSCC.DLL");
}

TEST_F(RegVSSTest, WithoutAServerTheFolderIsEmpty) {
  WriteString(HKEY_LOCAL_MACHINE, kSSKey, "SCCServerPath", "C:\\Uninstalled\\win32\\SSSCC.DLL");
  auto vss = QRVRegFactory()->CreateRegVSS();
  EXPECT_EQ(vss->FindAutomationServerFolder(), "");
  EXPECT_EQ(vss->GetSourceSafeFolder(), "");
  // The empty folder still gets "\SS.EXE" appended, so a caller cannot tell from an empty path
  // that SourceSafe was not found. The folder itself has to be checked.
  EXPECT_EQ(vss->GetSSExePath(), "\\SS.EXE");
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kSSKey, "SCCServerPath"),
            "C:\\Uninstalled\\win32\\SSSCC.DLL");
}

TEST_F(RegVSSTest, TheRepairIsSkippedWhereTheMachineKeysCannotBeWritten) {
  InstallAutomationServer("C:\\SourceSafe\\Bin");
  WriteString(HKEY_LOCAL_MACHINE, kSSKey, "SCCServerPath", "C:\\Uninstalled\\win32\\SSSCC.DLL");
  // The steps above write to the machine keys and must come before this one. TearDown gives the
  // owner the rights back before it removes the files.
  MakeHiveReadOnly(HKEY_LOCAL_MACHINE);
  auto vss = QRVRegFactory()->CreateRegVSS();
  // The found folder is returned although it could not be stored, and the refused write does not
  // reach the caller as an exception.
  EXPECT_EQ(vss->GetSourceSafeFolder(), "C:\\SourceSafe\\Bin");
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kSSKey, "SCCServerPath"),
            "C:\\Uninstalled\\win32\\SSSCC.DLL");
  // Other writes under HKEY_LOCAL_MACHINE still report the refusal.
  EXPECT_THROW(vss->SetCurrentDatabase("Common"), win::ERegistryException);
}

}  // namespace
}  // namespace qrv

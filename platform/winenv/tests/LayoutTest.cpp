// What a layout writes: folders, registry values and programs, what each option leaves out, the
// host IDE in its folder, and the refusals that keep existing folders untouched.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "AddInRegistration.h"
#include "TempFolder.h"
#include "rtl/IniFile.h"
#include "win/Files.h"
#include "win/Registry.h"
#include "winenv/Locations.h"
#include "winenv/PrefixScope.h"
#include "winenv/testing/TestEnvironment.h"

namespace fs = std::filesystem;

namespace winenv {
namespace {

// "<none>" for a missing key or value.
std::string MachineString(const std::string& key, const std::string& name) {
  win::TRegistry registry(win::KEY_READ);
  registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
  // The key is tried first, since ValueExists asks about the key that is open.
  if (!registry.OpenKeyReadOnly(key) || !registry.ValueExists(name)) return "<none>";
  return registry.ReadString(name);
}

bool MachineKeyExists(const std::string& key) {
  win::TRegistry registry(win::KEY_READ);
  registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
  return registry.KeyExists(key);
}

// The CLSID key below a program's name is where COM finds the class to load, so its presence
// stands for a registered server.
bool ServerRegistered() {
  win::TRegistry registry(win::KEY_READ);
  registry.SetRootKey(win::HKEY_CLASSES_ROOT);
  return registry.KeyExists("SourceSafe\\CLSID");
}

TEST(WinEnvLayout, DefaultLayoutHoldsWindowsAndSourceSafeWithItsCurrentDatabase) {
  // The environment is active from here on, so the win calls below look at its drive and registry
  // without naming it.
  TestEnvironment env(TestEnvironment::OptionsWithoutHost());
  for (const char* folder :
       {kWindowsFolder, kTempFolder, kProgramFilesFolder, kSourceSafeFolder, kCommonDatabaseFolder})
    EXPECT_TRUE(win::DirectoryExists(folder)) << folder;
  EXPECT_TRUE(win::FileExists(env.SSAPI()));
  // Windows gives the temporary folder with a trailing backslash, while the constant has none.
  EXPECT_EQ(win::GetTempPath(), std::string(kTempFolder) + "\\");

  EXPECT_EQ(MachineString(kWindowsVersionKey, "ProgramFilesDir"), kProgramFilesFolder);
  EXPECT_TRUE(MachineKeyExists(kHelpKey));
  EXPECT_EQ(MachineString(kSourceSafeKey, "SCCServerPath"),
            std::string(kSourceSafeFolder) + "\\SSSCC.DLL");
  // Both values are written for the same database, so programs and the API agree on which one is
  // current.
  EXPECT_EQ(MachineString(kSourceSafeKey, "Current Database"), kCommonDatabaseFolder);
  EXPECT_EQ(MachineString(kSourceSafeKey, "API Current Database"), kCommonDatabaseFolder);
  EXPECT_EQ(MachineString(kDatabasesKey, kCommonDatabaseName), kCommonDatabaseFolder);
  EXPECT_TRUE(win::FileExists(env.CurrentDatabaseIni()));
  EXPECT_EQ(env.CurrentDatabaseIni(), "C:\\VSS\\Common\\srcsafe.ini");

  // The manifest tells programs and tests the same, without passwords.
  rtl::TIniFile manifest(env.Prefix() / kManifestFile);
  EXPECT_EQ(manifest.ReadString("Environment", "Database", ""), env.CurrentDatabaseIni());
  EXPECT_EQ(manifest.ReadString("Environment", "SourceSafeFolder", ""), kSourceSafeFolder);
  EXPECT_EQ(manifest.ReadString("Environment", "User", ""), env.User());
  std::ifstream in(env.Prefix() / kManifestFile);
  // The extra parentheses around the first argument keep the line from being read as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Searches the whole raw text and not single ini entries, so a password is found wherever it was
  // written.
  EXPECT_EQ(text.find(env.Password(kCommonDatabaseName, env.User())), std::string::npos);
}

// Each row switches parts off and compares every trace of a part with its flag, so a part that is
// missing and a part that is there by mistake both fail.
TEST(WinEnvLayout, OptionsLeaveTheirPartsOut) {
  struct Case {
    const char* name;
    bool sourceSafe, registerServer, database;
  };
  // The second row shows that files and database do not depend on the registration, and the third
  // that the server can be registered without a database.
  for (const Case& c :
       {Case{"no SourceSafe", false, false, false}, Case{"unregistered server", true, false, true},
        Case{"no database", true, true, false}}) {
    SCOPED_TRACE(c.name);
    TLayoutOptions options = TestEnvironment::OptionsWithoutHost();
    options.sourceSafe = c.sourceSafe;
    options.registerServer = c.registerServer;
    options.database = c.database;
    // Made anew for each row and destroyed at the end of the pass, so nothing is left over from
    // the row before.
    TestEnvironment env(options);
    EXPECT_EQ(win::FileExists(env.SSAPI()), c.sourceSafe);
    EXPECT_EQ(MachineString(kSourceSafeKey, "SCCServerPath") != "<none>", c.sourceSafe);
    EXPECT_EQ(ServerRegistered(), c.registerServer);
    EXPECT_EQ(MachineString(kSourceSafeKey, "Current Database") != "<none>", c.database);
    EXPECT_EQ(win::DirectoryExists(kCommonDatabaseFolder), c.database);
    EXPECT_EQ(env.Report().accounts.empty(), !c.database);
    // The Windows part is always there.
    EXPECT_EQ(MachineString(kWindowsVersionKey, "ProgramFilesDir"), kProgramFilesFolder);
  }
}

TEST(WinEnvLayout, HostIdeIsPlacedInItsFolderWhenBuiltAndLeftOutWithANoteOtherwise) {
  TTempFolder bin;
  {
    // A small script stands in for the IDE, as the layout only has to place it. The block closes
    // the stream, so the content is on disk before it is copied.
    std::ofstream program(bin.Path() / "HostIde");
    program << "#!/bin/sh\n";
  }
  // The execute permission is set here so that the check on the placed copy has something to find.
  fs::permissions(bin.Path() / "HostIde", fs::perms::owner_all);
  TLayoutOptions options = TestEnvironment::OptionsWithoutHost();
  // The binary folder holds no SSAPI.DLL, and a layout with SourceSafe would be refused for that.
  options.sourceSafe = options.registerServer = options.database = false;
  options.binDir = bin.Path();
  options.host = "D4";
  {
    TestEnvironment env(options);
    // A program without an extension gets ".exe": Windows starts programs by such names.
    EXPECT_EQ(env.HostIde(), "C:\\Program Files\\Borland\\Delphi4\\Bin\\HostIde.exe");
    ASSERT_TRUE(win::FileExists(env.HostIde()));
    // Execute permission belongs to the host's file, so the Windows path is translated first.
    EXPECT_NE(fs::status(env.HostPath(env.HostIde())).permissions() & fs::perms::owner_exec,
              fs::perms::none);
    EXPECT_EQ(MachineString("Software\\Borland\\Delphi\\4.0", "RootDir"),
              "C:\\Program Files\\Borland\\Delphi4");
  }

  // The same options now meet a folder without the program. The layout must still succeed, but
  // leave no folder or registry key that claims an IDE is there.
  fs::remove(bin.Path() / "HostIde");
  TestEnvironment env(options);
  EXPECT_TRUE(env.HostIde().empty());
  EXPECT_FALSE(win::DirectoryExists("C:\\Program Files\\Borland\\Delphi4"));
  EXPECT_FALSE(MachineKeyExists("Software\\Borland\\Delphi\\4.0"));
  const auto& notes = env.Report().notes;
  // Looks for a part of the note, so the rest of its wording can change freely.
  EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const std::string& note) {
    return note.find("host IDE program is not built yet") != std::string::npos;
  }));
}

// The add-in is registered for the chosen IDE as its installer does it; settings the user already
// has are kept, the loader's registration and the language entries are written again.
TEST(WinEnvLayout, AddInIsRegisteredForTheHostIdeAsTheInstallerDoes) {
  TLayoutOptions options = TestEnvironment::OptionsWithoutHost();
  options.sourceSafe = options.registerServer = options.database = false;
  options.host = "B4";
  options.addIn = true;
  TestEnvironment env(options);

  // The leading backslash makes this a path from the root key, so it can be opened while another
  // key is open.
  const std::string addInKey = "\\Software\\Brantmoor\\Quorvane\\C++Builder\\4.0";
  // Opens a new registry object for each read, so no read depends on a key left open by the one
  // before.
  const auto userString = [](const std::string& key, const std::string& name) -> std::string {
    win::TRegistry registry(win::KEY_READ);
    if (!registry.OpenKeyReadOnly(key) || !registry.ValueExists(name)) return "<none>";
    return registry.ReadString(name);
  };
  // The host code is part of the file names: B4 gives VssB4.dll and QRVB4.dll.
  EXPECT_EQ(env.Report().addInLibrary, "C:\\Program Files\\Quorvane\\VssB4.dll");
  EXPECT_TRUE(win::FileExists("C:\\Program Files\\Quorvane\\VssB4.dll"));
  EXPECT_TRUE(win::FileExists("C:\\Program Files\\Quorvane\\QRVB4.dll"));
  EXPECT_TRUE(win::FileExists("C:\\Program Files\\Quorvane\\VssB4.map"));
  EXPECT_EQ(userString("\\Software\\Borland\\C++Builder\\4.0\\Version Control", "VcsManager"),
            "C:\\Program Files\\Quorvane\\QRVB4.dll");
  EXPECT_EQ(userString(addInKey, "DllName"), "C:\\Program Files\\Quorvane\\VssB4.dll");
  EXPECT_EQ(userString(addInKey, "Path"), "C:\\Program Files\\Quorvane");
  // One string value holds the whole list, with the patterns separated by carriage returns.
  EXPECT_EQ(userString(addInKey + "\\Assoc", ".cpp"), "*.dfm\r*.hpp\r*.h\r*.idl");
  // The associations differ by IDE, and a C++Builder registration has none for Pascal units.
  EXPECT_EQ(userString(addInKey + "\\Assoc", ".pas"), "<none>");
  EXPECT_EQ(userString(addInKey + "\\Options", "DontCheckIn"), "vss.qrv\r*.scc");
  // The first letter is the single byte 0xC4 of the Windows code page, so the text is not stored
  // as UTF-8.
  EXPECT_EQ(userString(addInKey + "\\Intl\\SourceSafe\\German", "Change"), "\xC4nderung");

  {
    win::TRegistry registry;
    // With false the key is not created, so this also checks that the registration made it.
    ASSERT_TRUE(registry.OpenKey(addInKey + "\\Assoc", false));
    registry.WriteString(".cpp", "*.dfm");
    ASSERT_TRUE(registry.OpenKey(addInKey + "\\Intl\\IDE\\French", false));
    registry.WriteString("Read Only", "changed");
  }
  // Registers a second time over the two changed values. The association is the user's setting and
  // must stay at *.dfm; the language entry is the installer's and must return to its own text.
  RegisterAddIn("B4", TestEnvironment::DefaultOptions().binDir);
  EXPECT_EQ(userString(addInKey + "\\Assoc", ".cpp"), "*.dfm");
  EXPECT_EQ(userString(addInKey + "\\Intl\\IDE\\French", "Read Only"), "Lecture seule");
}

TEST(WinEnvLayout, RefusesWhatItCannotLayOutCleanly) {
  TTempFolder used;
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // layout looks at the folder.
  std::ofstream(used.Path() / "keep.txt") << "mine";
  TLayoutOptions options = TestEnvironment::OptionsWithoutHost();
  EXPECT_THROW(LayOutEnvironment(used.Path(), options), EWinEnvError);
  // The refusal has to come before anything is written: the user's file is still there and no
  // drive folder was added.
  EXPECT_EQ(fs::directory_iterator(used.Path())->path().filename(), "keep.txt");
  EXPECT_FALSE(fs::exists(used.Path() / "drive_c"));

  struct Case {
    const char* name;
    TLayoutOptions options;
  };
  TTempFolder emptyBin;
  std::vector<Case> cases;
  // Each case starts from the same valid options and changes one thing, so the refusal can only
  // come from that change.
  cases.push_back({"unknown host", options});
  cases.back().options.host = "Delphi 7";
  cases.push_back({"database without SourceSafe", options});
  // The database stays switched on, which contradicts the missing SourceSafe.
  cases.back().options.sourceSafe = false;
  cases.push_back({"Admin as the user", options});
  // Written in lower case to show that the clash with the built-in Admin account is found
  // regardless of case.
  cases.back().options.user = "admin";
  cases.push_back({"no SSAPI.DLL in the binary folder", options});
  cases.back().options.binDir = emptyBin.Path();
  const char* prefixBefore = std::getenv("QRV_PREFIX");
  // The marker keeps an unset variable apart from an empty one, so a layout that leaves it set but
  // empty fails the check.
  const std::string savedPrefix = prefixBefore ? prefixBefore : "<unset>";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder prefix;
    // The target folder does not exist yet, so the refusal is not the one for a used folder.
    EXPECT_THROW(LayOutEnvironment(prefix.Path() / "env", c.options), EWinEnvError);
    // A failed layout still gives the process its own environment back.
    const char* prefixAfter = std::getenv("QRV_PREFIX");
    EXPECT_EQ(prefixAfter ? prefixAfter : "<unset>", savedPrefix);
  }
}

}  // namespace
}  // namespace winenv

#pragma once
// Where a laid-out environment keeps things, as Windows paths, and the registry keys it writes.
// Programs find these through the registry as they would on a real installation; the constants
// are for the layout itself and for tests that check it.

#include <string>

namespace winenv {

inline constexpr const char* kWindowsFolder = "C:\\WINDOWS";
inline constexpr const char* kSystemFolder = "C:\\WINDOWS\\SYSTEM32";
inline constexpr const char* kTempFolder = "C:\\WINDOWS\\TEMP";
inline constexpr const char* kHelpFolder = "C:\\WINDOWS\\HELP";
inline constexpr const char* kProgramFilesFolder = "C:\\Program Files";
inline constexpr const char* kCommonFilesFolder = "C:\\Program Files\\Common Files";

// SourceSafe's folder: SS.EXE, SSEXP.EXE and SSAPI.DLL. "SCCServerPath" names SSSCC.DLL in it,
// as a SourceSafe installation records it; only the folder part of that value is ever used, so
// no SSSCC.DLL file is placed there.
inline constexpr const char* kSourceSafeFolder =
    "C:\\Program Files\\Microsoft Visual Studio\\Common\\VSS\\win32";
inline constexpr const char* kSourceSafeServerFile = "SSAPI.DLL";
inline constexpr const char* kSourceSafeProgramFile = "SS.EXE";
inline constexpr const char* kSourceSafeExplorerFile = "SSEXP.EXE";
inline constexpr const char* kSccServerFile = "SSSCC.DLL";
// SS.EXE's own srcsafe.ini, beside it, names the database SS.EXE uses when SSDIR is not set:
// "Database_Path = C:\VSS\Common" (the database's folder). The layout writes it for the
// environment's current database.
inline constexpr const char* kDatabasePathKey = "Database_Path";

// The databases: each is a folder holding srcsafe.ini, listed under its name.
inline constexpr const char* kCommonDatabaseName = "Common";
inline constexpr const char* kCommonDatabaseFolder = "C:\\VSS\\Common";
inline constexpr const char* kDemoDatabaseName = "Demo";
inline constexpr const char* kDemoDatabaseFolder = "C:\\VSS\\Demo";
inline constexpr const char* kSrcSafeIniName = "srcsafe.ini";

// The demo user's working folder of the sample project, and the sample project's file.
inline constexpr const char* kDemoWorkFolder = "C:\\Work\\Sample";
inline constexpr const char* kDemoProjectFile = "C:\\Work\\Sample\\Sample.dpr";
inline constexpr const char* kDemoProject = "$/Sample";
inline constexpr const char* kDemoSecondProject = "$/Reports";
// Where the demo's simulated colleagues keep their working copies.
inline constexpr const char* kColleaguesFolder = "C:\\Colleagues";

// Where an environment laid out with the add-in's distribution has it: Setup.exe and the files
// it installs.
inline constexpr const char* kDistributionFolder = "C:\\Install\\Quorvane";

// Registry keys, all under HKEY_LOCAL_MACHINE.
inline constexpr const char* kWindowsVersionKey = "Software\\Microsoft\\Windows\\CurrentVersion";
inline constexpr const char* kHelpKey = "Software\\Microsoft\\Windows\\Help";
inline constexpr const char* kSourceSafeKey = "Software\\Microsoft\\SourceSafe";
inline constexpr const char* kDatabasesKey = "Software\\Microsoft\\SourceSafe\\Databases";

// Files in the prefix itself (host side, next to drive_c and the registry folder).
inline constexpr const char* kReadMeFile = "README.txt";
inline constexpr const char* kManifestFile = "winenv.ini";

// "<folder>\<name>".
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace winenv
